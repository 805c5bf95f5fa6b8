#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A file that could not be written, or may not be: the path and the reason,
// for a message that names the file once, and the system's errno behind the
// reason (0 when none), for front ends that tell failures by their kind.
class OutputError : public std::runtime_error {
public:
    OutputError(std::string path, const std::string& reason, int error = 0)
        : std::runtime_error(reason), path_(std::move(path)), errno_(error)
    {
    }

    const std::string& Path() const { return path_; }
    int Errno() const { return errno_; }

private:
    std::string path_;
    int errno_;
};
