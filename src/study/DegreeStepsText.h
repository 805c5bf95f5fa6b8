#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The degrees as --degrees takes them when they are one degree or one even
// grid, FROM:TO:STEP, that reads back the same; empty otherwise.
std::string DegreeGridText(const std::vector<double>& degrees);

// The degrees as --degrees takes them: one grid or degree when they are
// one, else comma-separated parts, each a grid of three degrees or more or
// one degree, in their order. Empty when no such text of at most
// `mostParts` parts reads back the same.
std::string DegreeStepsText(const std::vector<double>& degrees, std::size_t mostParts);
