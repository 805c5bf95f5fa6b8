#pragma once

#include "detect/RunDriver.h"
#include "model/NetworkState.h"
#include "score/Outcome.h"
#include "truth/AlphaBoundary.h"
#include "truth/FieldTruth.h"

#include <optional>
#include <span>
#include <vector>

// Where the truth of a scored run comes from. T is always the α-boundary of
// AlphaRadius. T+ adds the nodes of the field's border band when the field
// is known, and otherwise the nodes one hop (one range) from an α-boundary node.
struct TruthSource {
    double AlphaRadius = OpenCommRange;
    std::optional<FieldTruth> Field;
};

// The positions of the network's nodes, in node order.
std::vector<NodePosition> NodePositions(const NetworkState& network);

// Node i's links, which lie near it: the nodes its α-boundary test tries
// first. The network must outlive what this returns.
AlphaBoundary::NearbyIds LinksOf(const NetworkState& network);

// The judged centres, in the verdicts' order, with their labels. Tests only
// the nodes it needs, so a few centres of a large network cost little.
// Throws std::invalid_argument for an α radius the exact test cannot take.
std::vector<JudgedNode> LabelJudgedNodes(const NetworkState& network, std::span<const CentreVerdict> verdicts,
                                         const TruthSource& truth);
// The same, given the network's positions in node order, which it does not copy.
std::vector<JudgedNode> LabelJudgedNodes(const NetworkState& network, std::span<const NodePosition> positions,
                                         std::span<const CentreVerdict> verdicts, const TruthSource& truth);
