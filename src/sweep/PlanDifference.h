#pragma once

#include "sweep/SweepRecord.h"

#include <optional>
#include <string>

// Where two records part: the option (or "the program version") and its
// value in each, as a command line would give it.
struct PlanDifference {
    std::string Option;
    std::string First;
    std::string Second;
};

// The first difference between the two records in what shapes their rows and
// where the rows fit: the grid's options, the program version and the number
// of shards the grid was cut into. Which shards each holds is not compared.
// Nothing when their rows belong to one sweep.
std::optional<PlanDifference> DifferenceOfPlans(const SweepRecord& first, const SweepRecord& second);

// The same, and then which shards each holds (as "--shard").
std::optional<PlanDifference> DifferenceOfSweeps(const SweepRecord& first, const SweepRecord& second);
