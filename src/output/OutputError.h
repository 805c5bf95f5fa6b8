#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A file that could not be written, or may not be: the path and the reason,
// for a message that names the file once.
class OutputError : public std::runtime_error {
public:
    OutputError(std::string path, const std::string& reason) : std::runtime_error(reason), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
