// The scores by border that find each node's nearest border in the field.
#include "score/BorderMembers.h"
#include "score/BorderScore.h"
#include "score/JudgedTruth.h"
#include "score/RingWinding.h"

// Asks for the T+ positions in one batch, then deals the answers back to their slots. A 0 may mean
// the field's edge or a node outside T+, so a reader must check the label first.
std::vector<int> NearestOfTruthPlus(const FieldBorders& borders, std::span<const NodePosition> positions,
                                    std::span<const JudgedNode> judged)
{
    std::vector<NodePosition> asked;
    for (const JudgedNode& node : judged)
        if (InTruthPlus(node))
            asked.push_back(positions[static_cast<std::size_t>(node.Id)]);
    const std::vector<int> found = borders.NearestOf(asked);
    std::vector<int> nearest(judged.size(), 0);
    std::size_t next = 0;
    // Must pick nodes by the same test and order as the loop above, since next pairs them with the
    // answers: with T+ at slots 0 and 2 of three, answers 4 and 1 give 4, 0, 1.
    for (std::size_t k = 0; k < judged.size(); ++k)
        if (InTruthPlus(judged[k]))
            nearest[k] = found[next++];
    return nearest;
}

BorderScore ScoreBorders(const NetworkState& network, std::span<const NodePosition> positions,
                         std::span<const JudgedNode> judged, const FieldTruth& field)
{
    // One set of borders serves both the nearest search and the scoring, so the border numbers
    // agree.
    const FieldBorders borders(field);
    return ScoreBorders(network, positions, judged, borders.Borders(), NearestOfTruthPlus(borders, positions, judged));
}

std::vector<std::vector<int>> EnclosingRings(const NetworkState& network, std::span<const NodePosition> positions,
                                             std::span<const JudgedNode> judged, const FieldTruth& field)
{
    const FieldBorders borders(field);
    return EnclosingRings(network, positions, judged, borders.Borders(), NearestOfTruthPlus(borders, positions, judged));
}

std::vector<std::vector<int>> EnclosingRings(const NetworkState& network, std::span<const NodePosition> positions,
                                             std::span<const JudgedNode> judged, std::span<const FieldBorder> borders,
                                             std::span<const int> nearest)
{
    const std::vector<std::vector<int>> members = FlaggedMembersByBorder(judged, borders.size(), nearest);
    std::vector<std::vector<int>> rings(borders.size());
    // A ring stays empty both when a border has no flagged members and when they close no cycle
    // around the reference.
    for (std::size_t b = 0; b < borders.size(); ++b)
        if (!members[b].empty())
            rings[b] = ShortestEnclosingRing({positions, members[b], LinksOf(network), borders[b].Reference});
    return rings;
}
