#pragma once

#include "detect/RunDriver.h"
#include "network/LinkModel.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

// The options the command takes as words and numbers, checked as it checks
// them and read from Python's values.

// A radio range or radius: a positive finite number of pixels. Raises
// ValueError naming `option` otherwise.
double CheckedDistance(double value, const std::string& option);

// "accumulate" or "per-centre".
MarkMode MarksOf(const std::string& text);

// The whole number of anything operator.index takes (int, NumPy's
// integers, a class with __index__) but a bool; nothing for another type.
std::optional<pybind11::int_> WholeNumberOf(const pybind11::handle& value);

// A count of centres from 0 up, or "all".
int CentresOf(const pybind11::handle& centres);

// A seed, 0 to 2^64 - 1, as the command takes it; `argument` names it in
// the errors: TypeError for what is no whole number, ValueError for one
// out of the range.
std::uint64_t SeedOf(const pybind11::handle& seed, const std::string& argument);

// The link model named as the command's --links takes it, with the seed of
// its draws as --link-seed takes it: ValueError naming `links` for a model
// it refuses, and SeedOf's errors naming `link_seed`.
LinkModel LinksOf(const std::string& links, const pybind11::handle& seed);
