#pragma once

#include "detect/RunDriver.h"

#include <pybind11/pybind11.h>

#include <string>

// The options the command takes as words and numbers, checked as it checks
// them and read from Python's values.

// A radio range or radius: a positive finite number of pixels. Raises
// ValueError naming `option` otherwise.
double CheckedDistance(double value, const std::string& option);

// "accumulate" or "per-centre".
MarkMode MarksOf(const std::string& text);

// A count of centres from 0 up, or "all".
int CentresOf(const pybind11::handle& centres);
