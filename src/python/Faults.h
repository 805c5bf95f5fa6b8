#pragma once

#include <pybind11/pybind11.h>

// Turns the study's faults into Python's built-in exceptions, with the
// command's messages ("SUBJECT: MESSAGE"): bad data is a ValueError, a file
// that cannot be read an OSError, a network over the budget a MemoryError.
void RegisterFaults(pybind11::module_& module);
