#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A truth file that cannot be read or is not one. The message is whole and
// names the key at fault, such as "holes[2].radius"; Key() is that key alone,
// empty when the fault is the file's as a whole (not JSON, not an object).
class TruthFileError : public std::runtime_error {
public:
    TruthFileError(std::string key, const std::string& message) : std::runtime_error(message), key_(std::move(key)) {}

    const std::string& Key() const { return key_; }

private:
    std::string key_;
};
