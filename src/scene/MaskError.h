#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A floor plan image that cannot be read as a mask. The message is whole,
// "floor plan 'PATH': REASON"; Path() and Reason() are its two parts.
class MaskError : public std::runtime_error {
public:
    enum class Fault {
        Unreadable,  // the file cannot be opened or read
        NotPng,      // empty, or not a PNG image at all
        Damaged,     // a PNG image libpng refuses: truncated, bad CRC, bad header...
        OverBudget,  // the pixels would not fit the memory budget
    };

    MaskError(std::string path, std::string reason, Fault kind)
        : std::runtime_error("floor plan '" + path + "': " + reason), path_(std::move(path)),
          reason_(std::move(reason)), kind_(kind)
    {
    }

    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }
    Fault Kind() const { return kind_; }

private:
    std::string path_;
    std::string reason_;
    Fault kind_;
};
