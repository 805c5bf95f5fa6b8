/*
 * Recomputes from the neighbour lists alone which two-hop nodes each centre can still use, and
 * holds a Run's verdicts against that with gtest expectations. ReferenceGroups walks the centres
 * in id order over one accumulating claimed array, so a centre's groups depend on the centres
 * before it. ExpectRunConsistent pairs verdicts with groups by index, and ExpectCentreConsistent
 * replays the selection for each pair in the order SelectionOrder gives.
 */
#include "RunReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

// Ids in the lists index both neighbours and claimed, so they must lie in 0 .. size - 1. For the
// chain 0-1-2, centre 0 claims 0 and 1 and gets {2: {1}}; centre 1 then claims 2 as well and gets
// no group.
std::vector<TwoHopGroups> ReferenceGroups(const std::vector<std::vector<int>>& neighbours, int centres)
{
    std::vector<bool> claimed(neighbours.size(), false);
    std::vector<TwoHopGroups> all;
    for (int c = 0; c < centres && c < static_cast<int>(neighbours.size()); ++c) {
        // A centre without neighbours claims nothing, yet still gets an empty entry below, which
        // keeps index and centre id equal.
        if (!neighbours[c].empty())
            claimed[c] = true;
        for (const int v : neighbours[c])
            claimed[v] = true;
        TwoHopGroups groups;
        // The lists ascend only if neighbours[c] is sorted, and Covers needs them sorted.
        for (const int v : neighbours[c])
            for (const int t : neighbours[v])
                if (!claimed[t])
                    groups[t].push_back(v);  // v ascends, so every list does
        all.push_back(std::move(groups));
    }
    return all;
}

namespace {

// std::includes needs both lists ascending. Equal lists cover each other, so of two candidates
// with the same neighbours only the first can be selected.
bool Covers(const std::vector<int>& whole, const std::vector<int>& part)
{
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The candidates of one centre in the order the selection takes them.
std::vector<int> SelectionOrder(const TwoHopGroups& groups)
{
    std::vector<int> order;
    for (const auto& [node, via] : groups)
        if (via.size() >= 2)
            order.push_back(node);
    // The map yields ids ascending and the sort is stable, so ties stay in id order: {5: {1,2}, 7:
    // {1,2,3}, 9: {2,3}, 11: {4}} gives 7, 5, 9.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return groups.at(a).size() > groups.at(b).size(); });
    return order;
}

void ExpectCentreConsistent(const TwoHopGroups& groups, const CentreVerdict& verdict)
{
    const std::vector<Two_Hop_Set>& sets = verdict.CycleSets;
    std::map<int, const Two_Hop_Set*> selected;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const Two_Hop_Set& set = sets[k];
        if (k > 0) {
            EXPECT_LT(sets[k - 1].NodeId, set.NodeId) << "cycle sets not ascending by node id";
        }
        const auto group = groups.find(set.NodeId);
        // Must be fatal, since the lines below dereference group.
        ASSERT_NE(group, groups.end()) << "cycle set " << set.NodeId << " is no unclaimed two-hop node";
        EXPECT_EQ(set.OneHopIds, group->second) << "cycle set " << set.NodeId;
        EXPECT_EQ(set.LinkCount, static_cast<int>(group->second.size())) << "cycle set " << set.NodeId;
        EXPECT_GE(set.LinkCount, 2) << "cycle set " << set.NodeId << " reached through one neighbour";
        selected[set.NodeId] = &set;
    }

    const std::vector<int> order = SelectionOrder(groups);
    if (!order.empty()) {
        EXPECT_TRUE(selected.count(order.front())) << "the candidate with most links, " << order.front() << ", is not selected";
    }
    std::vector<const std::vector<int>*> before;
    // Replays the selection: with 7 {1,2,3}, 5 {1,2} and 9 {2,4}, node 7 must be selected, 5 is
    // covered by it and must be dropped, and 9 must be selected because of neighbour 4.
    for (const int node : order) {
        const std::vector<int>& via = groups.at(node);
        const bool covered = std::any_of(before.begin(), before.end(), [&](const std::vector<int>* s) { return Covers(*s, via); });
        if (selected.count(node)) {
            EXPECT_FALSE(covered) << "selected set " << node << " is covered by a set selected before it";
            before.push_back(&via);
        } else {
            EXPECT_TRUE(covered) << "candidate " << node << " is dropped though no set selected before it covers it";
        }
    }

    switch (verdict.Reason) {
    case VerdictReason::NoCycleSets:
        EXPECT_TRUE(sets.empty());
        break;
    case VerdictReason::FewerThanFourCycleSets:
        EXPECT_GE(sets.size(), 1u);
        EXPECT_LE(sets.size(), 3u);
        break;
    case VerdictReason::OpenChain:
    case VerdictReason::ClosedRing:
        EXPECT_GE(sets.size(), 4u);
        break;
    }
    EXPECT_EQ(verdict.Boundary, verdict.Reason != VerdictReason::ClosedRing);
}

}  // namespace

void ExpectRunConsistent(const std::vector<std::vector<int>>& neighbours, const std::vector<TwoHopGroups>& groups,
                         const std::vector<CentreVerdict>& verdicts)
{
    ASSERT_EQ(verdicts.size(), groups.size());
    for (std::size_t c = 0; c < verdicts.size(); ++c) {
        SCOPED_TRACE("centre " + std::to_string(c));
        EXPECT_EQ(verdicts[c].Id, static_cast<int>(c));
        EXPECT_EQ(verdicts[c].Degree, static_cast<int>(neighbours[c].size()));
        ExpectCentreConsistent(groups[c], verdicts[c]);
        // A failed ASSERT leaves only the function it stands in, so the loop has to ask before
        // going on to the next centre.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
