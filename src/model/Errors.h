#pragma once

#include <stdexcept>

// A node file that cannot be read as a network; the message names the file
// and the fault.
class NodeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An arithmetic operation without a defined result, such as the average
// degree of an empty network.
class InvalidFloatingPointOperation : public std::runtime_error {
public:
    InvalidFloatingPointOperation() : std::runtime_error("Invalid floating point operation") {}
};

// A network whose neighbour arrays would not fit the memory budget.
class MemoryBudgetExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
