#pragma once

#include "sweep/SweepStop.h"

#include <stdexcept>
#include <string>

// While it lives, Ctrl-C (SIGINT) asks `stop` to stop instead of killing
// the process, so that the running networks finish and their rows are kept.
// A second Ctrl-C kills the process as before, for one who will not wait.
class InterruptStop {
public:
    explicit InterruptStop(SweepStop& stop);
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;
};

// A command stopped by Ctrl-C, with what to tell: it exits with 128 + SIGINT.
class CommandInterrupted : public std::runtime_error {
public:
    explicit CommandInterrupted(const std::string& message) : std::runtime_error(message) {}
};
