#pragma once

#include "model/NetworkState.h"
#include "model/NodePosition.h"
#include "score/Outcome.h"
#include "score/Proportion.h"
#include "truth/FieldBorders.h"
#include "truth/FieldTruth.h"

#include <cstddef>
#include <span>
#include <vector>

// How one border of a field fared. Its nodes are the judged nodes of T+
// whose nearest border it is; T_c those of them in T.
struct BorderVerdict {
    FieldBorder Border;
    std::size_t Truth = 0;  // |T_c|
    std::size_t Found = 0;  // flagged, of T_c
    // Whether the flagged nodes of the border hold a cycle, over the links
    // among them, that winds around the border's reference point.
    bool Enclosed = false;

    Proportion Recall() const { return {Found, Truth}; }
    // An empty T_c: the truth at this radius sees nothing of the border.
    bool Seen() const { return Truth > 0; }
    // Recall at least one half.
    bool IsFound() const { return Truth > 0 && 2 * Found >= Truth; }
};

// The connected groups of flagged nodes, over the links among them, that
// hold no node of T+: flags no border explains.
struct FalseBoundaries {
    std::size_t Groups = 0;
    std::size_t Nodes = 0;
};

struct BorderScore {
    std::vector<BorderVerdict> Borders;  // by number, 0 the field's edge
    FalseBoundaries False;
};

// The verdict on each border and the false boundaries of a judgement
// (judged: the labelled judged nodes, as LabelJudgedNodes gives them).
BorderScore ScoreBorders(const NetworkState& network, std::span<const NodePosition> positions,
                         std::span<const JudgedNode> judged, const FieldTruth& field);

// The same, given the field's borders and the nearest border of each judged
// node, in the judged order (read for the nodes of T+ alone).
BorderScore ScoreBorders(const NetworkState& network, std::span<const NodePosition> positions,
                         std::span<const JudgedNode> judged, std::span<const FieldBorder> borders,
                         std::span<const int> nearest);

// The nearest border of each judged node, in the judged order: found for
// the nodes of T+ alone, the only ones a score by border reads, and 0 for
// the rest. The costly step of a score by border: done once, it serves every
// detector that judges the same nodes, and the picture's rings.
std::vector<int> NearestOfTruthPlus(const FieldBorders& borders, std::span<const NodePosition> positions,
                                    std::span<const JudgedNode> judged);

// One shortest enclosing ring for each enclosed border, by border number
// (empty for the others): what the scored picture draws.
std::vector<std::vector<int>> EnclosingRings(const NetworkState& network, std::span<const NodePosition> positions,
                                             std::span<const JudgedNode> judged, const FieldTruth& field);
// The same, given the borders and the nearest border of each judged node.
std::vector<std::vector<int>> EnclosingRings(const NetworkState& network, std::span<const NodePosition> positions,
                                             std::span<const JudgedNode> judged, std::span<const FieldBorder> borders,
                                             std::span<const int> nearest);

// A sweep row's view of a border score. The obstacles are the borders
// other than the field's edge.
struct BorderSummary {
    std::size_t Borders = 0;   // obstacles
    std::size_t Seen = 0;      // obstacles seen
    std::size_t Found = 0;     // obstacles found
    std::size_t Enclosed = 0;  // obstacles enclosed
    bool EdgeEnclosed = false;
    std::size_t FalseGroups = 0;
    std::size_t FalseNodes = 0;

    friend bool operator==(const BorderSummary&, const BorderSummary&) = default;
};

BorderSummary SummaryOf(const BorderScore& score);
