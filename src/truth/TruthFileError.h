#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A truth file that cannot be read or is not one. The message is whole and
// names the key at fault, such as "holes[2].radius"; Key() is that key alone,
// empty when the fault is the file's as a whole (not JSON, not an object).
class TruthFileError : public std::runtime_error {
public:
    // `error` is the system's errno when the file could not be opened or read, 0 for a fault in its text.
    TruthFileError(std::string key, const std::string& message, int error = 0)
        : std::runtime_error(message), key_(std::move(key)), errno_(error)
    {
    }

    const std::string& Key() const { return key_; }
    int Errno() const { return errno_; }

private:
    std::string key_;
    int errno_;
};
