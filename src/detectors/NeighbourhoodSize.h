#pragma once

#include "detectors/Detector.h"

#include <cstdint>
#include <span>
#include <vector>

// Every node's degree, in node order. Both throw WorkStopped when input.Stop is requested.
std::vector<std::int64_t> DegreesOf(const DetectorInput& input);

// For every node, how many other nodes lie within two hops of it.
std::vector<std::int64_t> TwoHopCountsOf(const DetectorInput& input);

// The verdicts of a neighbourhood-size statistic: each judged node's score
// is its size over the mean size of all nodes, flagged when that is below
// `threshold`. With a mean of 0 no score is defined and nothing is flagged.
std::vector<DetectorVerdict> JudgeBySize(std::span<const std::int64_t> sizes, std::span<const int> ids, double threshold,
                                         std::string_view below, std::string_view notBelow);
