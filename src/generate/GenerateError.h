#pragma once

#include <stdexcept>

// Options the generator cannot satisfy: out of range, or holes that leave
// no room for the nodes.
class GenerateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
