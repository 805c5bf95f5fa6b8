/*
 * Judges a detection border by border: each truth node is counted toward its nearest border, the
 * flagged members of a border are tested for a ring around its reference point, and flagged groups
 * that hold no node of T+ are counted apart as false boundaries. Judged nodes are handled by their
 * slot in the judged list, and the list of nearest borders must follow the same order. The summary
 * then folds the verdicts into one row, keeping the field's edge apart from the obstacles.
 */
#include "score/BorderScore.h"

#include "score/BorderMembers.h"
#include "score/JudgedTruth.h"
#include "score/RingWinding.h"

#include <algorithm>
#include <numeric>

namespace {

// Groups of nodes joined by links, merged as the links come.
class Groups {
public:
    explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    // Halves the path as it climbs, pointing visited slots at their grandparents, so later
    // look-ups are shorter while the root stays the same.
    std::size_t RootOf(std::size_t at)
    {
        while (parent_[at] != at) {
            parent_[at] = parent_[parent_[at]];
            at = parent_[at];
        }
        return at;
    }

    void Join(std::size_t a, std::size_t b)
    {
        a = RootOf(a);
        b = RootOf(b);
        // The smaller root wins, so a group's root is its lowest slot: joining 5 with 2 makes 2
        // the parent of 5.
        if (a != b)
            parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t> parent_;
};

inline constexpr int NotFlagged = -1;

// The flagged judged nodes joined by the links among them, a link counting
// whichever of its ends lists it; a group holding a node of T+ is explained
// by a border, and the rest are false boundaries.
FalseBoundaries FalseBoundariesOf(const NetworkState& network, std::span<const JudgedNode> judged)
{
    std::vector<int> flaggedSlot(static_cast<std::size_t>(network.NodeCount), NotFlagged);
    for (std::size_t k = 0; k < judged.size(); ++k)
        if (judged[k].Flagged)
            flaggedSlot[static_cast<std::size_t>(judged[k].Id)] = static_cast<int>(k);

    Groups groups(judged.size());
    for (std::size_t k = 0; k < judged.size(); ++k) {
        if (!judged[k].Flagged)
            continue;
        const Node_Attribute& node = network.Nodes[judged[k].Id];
        for (int d = 0; d < node.Degree; ++d) {
            // A neighbour that is unjudged or unflagged has no slot and joins nothing.
            const int slot = flaggedSlot[static_cast<std::size_t>(node.Neighbours[d])];
            if (slot != NotFlagged)
                groups.Join(k, static_cast<std::size_t>(slot));
        }
    }

    // Roots are settled only once all links are joined, so explained groups are marked in a pass
    // of their own.
    std::vector<char> explained(judged.size(), 0);
    for (std::size_t k = 0; k < judged.size(); ++k)
        if (judged[k].Flagged && InTruthPlus(judged[k]))
            explained[groups.RootOf(k)] = 1;
    FalseBoundaries found;
    for (std::size_t k = 0; k < judged.size(); ++k) {
        if (!judged[k].Flagged)
            continue;
        const std::size_t root = groups.RootOf(k);
        if (explained[root])
            continue;
        ++found.Nodes;
        // A root belongs to its own group, so each group counts once: unexplained slots 1, 4 and 6
        // with one link 1-4 give three nodes and two groups.
        if (root == k)
            ++found.Groups;
    }
    return found;
}

}  // namespace

BorderScore ScoreBorders(const NetworkState& network, std::span<const NodePosition> positions,
                         std::span<const JudgedNode> judged, std::span<const FieldBorder> borders,
                         std::span<const int> nearest)
{
    const std::vector<std::vector<int>> members = FlaggedMembersByBorder(judged, borders.size(), nearest);
    BorderScore score;
    score.Borders.reserve(borders.size());
    for (const FieldBorder& border : borders) {
        BorderVerdict verdict;
        verdict.Border = border;
        score.Borders.push_back(verdict);
    }
    for (std::size_t k = 0; k < judged.size(); ++k)
        if (judged[k].InTruth) {
            BorderVerdict& verdict = score.Borders[NearestBorderOf(k, borders.size(), nearest)];
            ++verdict.Truth;
            if (judged[k].Flagged)
                ++verdict.Found;
        }
    // A border with no flagged members keeps Enclosed false.
    for (std::size_t b = 0; b < borders.size(); ++b)
        if (!members[b].empty())
            score.Borders[b].Enclosed = RingEncloses({positions, members[b], LinksOf(network), borders[b].Reference});
    score.False = FalseBoundariesOf(network, judged);
    return score;
}

BorderSummary SummaryOf(const BorderScore& score)
{
    BorderSummary summary;
    summary.FalseGroups = score.False.Groups;
    summary.FalseNodes = score.False.Nodes;
    for (const BorderVerdict& verdict : score.Borders) {
        if (verdict.Border.Id == 0) {
            summary.EdgeEnclosed = verdict.Enclosed;
            continue;
        }
        ++summary.Borders;
        summary.Seen += verdict.Seen() ? 1 : 0;
        summary.Found += verdict.IsFound() ? 1 : 0;
        summary.Enclosed += verdict.Enclosed ? 1 : 0;
    }
    return summary;
}
