#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A file read strictly that cannot be read or is not what it should be.
// The message is whole and names the key at fault, such as
// "obstacles[3].polygon"; Key() is that key alone, empty when the fault is
// the file's as a whole (not JSON, not an object).
class KeyedFileError : public std::runtime_error {
public:
    // `error` is the system's errno when the file could not be opened or read, 0 for a fault in its text.
    KeyedFileError(std::string key, const std::string& message, int error = 0)
        : std::runtime_error(message), key_(std::move(key)), errno_(error)
    {
    }

    const std::string& Key() const { return key_; }
    int Errno() const { return errno_; }

private:
    std::string key_;
    int errno_;
};
