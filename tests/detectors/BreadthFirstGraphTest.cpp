// The renumbered network the two-hop counts and hop searches run on: the
// same links under new numbers, each component a run of them from its
// lowest id, and the hops of the search that numbered them.
#include "AdjacencyLists.h"
#include "detectors/BreadthFirstGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// 0 - 5 - 2 - 4 and 1 - 3, node 6 alone: ids out of step with the links, so the numbering moves them.
AdjacencyLists Scrambled() { return AdjacencyLists::OfEdges(7, {{0, 5}, {5, 2}, {2, 4}, {1, 3}}); }

}  // namespace

TEST(BreadthFirstGraph, HoldsTheSameLinksUnderItsNumbers)
{
    const AdjacencyLists lists = Scrambled();
    const BreadthFirstGraph graph(lists.Input());
    ASSERT_EQ(graph.Nodes(), 7);
    for (int k = 0; k < graph.Nodes(); ++k) {
        std::vector<int> back;
        for (const int n : graph.Neighbours(k))
            back.push_back(graph.Original(n));
        std::sort(back.begin(), back.end());
        const auto given = lists.Input().Neighbours[static_cast<std::size_t>(graph.Original(k))];
        EXPECT_EQ(back, std::vector<int>(given.begin(), given.end())) << "node " << graph.Original(k);
    }
}

TEST(BreadthFirstGraph, NumbersEachComponentInARunFromItsLowestIdBreadthFirst)
{
    const BreadthFirstGraph graph(Scrambled().Input());
    EXPECT_EQ(graph.ComponentStarts(), (std::vector<int>{0, 4, 6, 7}));
    std::vector<int> original;
    std::vector<int> hops;
    for (int k = 0; k < graph.Nodes(); ++k) {
        original.push_back(graph.Original(k));
        hops.push_back(graph.HopsFromFirst(k));
    }
    EXPECT_EQ(original, (std::vector<int>{0, 5, 2, 4, 1, 3, 6}));
    EXPECT_EQ(hops, (std::vector<int>{0, 1, 2, 3, 0, 1, 0}));
}
