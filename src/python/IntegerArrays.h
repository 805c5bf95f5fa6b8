#pragma once

#include "model/NodePosition.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Sets up, at the module's import, what the functions below need once
// (NumPy's C interface, numpy.asarray), so that a sweep's worker thread,
// holding the GIL, never waits for a set-up the main thread runs and that
// needs the GIL: that deadlocked a sweep with a Python detector.
void PrepareIntegerArrays();

// The positions of an (N, 2) array of any integer dtype, byte order, memory
// order and strides, copied once. Raises TypeError for an array that is not
// of integers (floats, booleans, objects) and ValueError for another shape
// or a value outside the 32-bit range. N may be 0.
std::vector<NodePosition> PositionsOfArray(const pybind11::handle& object);

// The links of an (E, 2) integer array, one row a link, read as PositionsOfArray reads positions.
std::vector<std::pair<int, int>> LinksOfArray(const pybind11::handle& object);

// The ids of a one-dimensional integer sequence or array, `what` naming it
// in errors; an empty sequence of any type gives no ids.
std::vector<int> IdsOfSequence(const pybind11::handle& object, const std::string& what);

// One flag a node from a one-dimensional bool array of `nodes` flags.
std::vector<bool> FlagsOfArray(const pybind11::handle& object, int nodes, const std::string& what);

// New NumPy arrays holding a copy.
pybind11::array_t<std::int32_t> IdArray(std::span<const int> ids);
pybind11::array_t<bool> BoolArray(const std::vector<bool>& flags);
