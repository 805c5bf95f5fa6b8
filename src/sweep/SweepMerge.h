#pragma once

#include "sweep/SweepRow.h"

#include <vector>

// The rows of several shards as one sweep gives them: in grid order, by
// target degree, then seed. Throws std::runtime_error when two shards hold
// the same network.
std::vector<SweepRow> MergeSweepRows(std::vector<std::vector<SweepRow>> shards);
