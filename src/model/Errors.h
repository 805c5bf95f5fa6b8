#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A node file that cannot be read as a network. The message tells the fault
// alone, for a caller that names the file its own way, such as the command's
// "tarvolen-cli: FILE: MESSAGE"; WithFile() names it too.
class NodeFileError : public std::runtime_error {
public:
    // `error` is the system's errno when the file could not be opened or read, 0 for a fault in its text.
    NodeFileError(std::string file, const std::string& fault, int error = 0)
        : std::runtime_error(fault), file_(std::move(file)), errno_(error)
    {
    }

    const std::string& File() const { return file_; }
    int Errno() const { return errno_; }
    // "Node file FILE: MESSAGE".
    std::string WithFile() const { return "Node file " + file_ + ": " + what(); }

private:
    std::string file_;
    int errno_;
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
