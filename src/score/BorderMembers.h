#pragma once

#include "score/Outcome.h"

#include <cstddef>
#include <span>
#include <vector>

// The flagged nodes of each border: the ids of the flagged judged nodes of
// T+ whose nearest border it is, in the judged order, by border number.
// `nearest` gives each judged node's nearest border, in the judged order,
// and is read for the nodes of T+ alone. Throws std::invalid_argument when
// it is not as long as `judged`, or names no border for a node of T+.
std::vector<std::vector<int>> FlaggedMembersByBorder(std::span<const JudgedNode> judged, std::size_t borderCount,
                                                     std::span<const int> nearest);

// Whether a node counts as in T+, which holds T.
inline bool InTruthPlus(const JudgedNode& node) { return node.InTruthPlus || node.InTruth; }

// The nearest border of a judged node of T+, checked against the count.
std::size_t NearestBorderOf(std::size_t judgedIndex, std::size_t borderCount, std::span<const int> nearest);
