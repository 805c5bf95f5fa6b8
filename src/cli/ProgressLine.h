#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>

// "sweep: 120/260 networks, 4.3/s, 32 s left" on the error stream,
// rewritten in place after a carriage return, and ended with a newline
// once every network is done.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, std::string command);

    void Tell(std::size_t done, std::size_t total);

private:
    std::ostream& err_;
    std::string command_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
