// What a hop-profile verdict may depend on, judged as the programs judge:
// the links alone, never the positions, and nothing farther than five hops.
#include "detectors/HopProfileFeatures.h"
#include "study/DetectorJudgement.h"
#include "study/StudyNetwork.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <utility>
#include <vector>

namespace {

Judgement JudgeEveryNode(StudyNetwork& network)
{
    // AllCentres has each node judged, so the tests can index Verdicts and Scores by node id.
    JudgeOptions options;
    options.Centres = AllCentres;
    return Judge(network, "hop-profile", options);
}

StudyNetwork WithLinks(std::vector<NodePosition> positions, std::vector<std::pair<int, int>> links)
{
    // Given links stand in for those the positions would make, so positions can change without
    // touching the links.
    NetworkOptions options;
    options.GivenLinks = std::move(links);
    return StudyNetwork::FromPositions(std::move(positions), options);
}

std::vector<int> HopsFrom(const StudyNetwork& network, int source)
{
    // Breadth first, so the first visit to a node is along a shortest path. INT_MAX marks a node
    // not yet visited and remains for one out of reach.
    std::vector<int> hops(static_cast<std::size_t>(network.Nodes()), INT_MAX);
    std::deque<int> queue{source};
    hops[static_cast<std::size_t>(source)] = 0;
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        for (const int u : network.Neighbours(v))
            if (hops[static_cast<std::size_t>(u)] == INT_MAX) {
                hops[static_cast<std::size_t>(u)] = hops[static_cast<std::size_t>(v)] + 1;
                queue.push_back(u);
            }
    }
    return hops;
}

TEST(HopProfileJudgement, TheSameLinksAtOtherPositionsGiveTheSameVerdictsAndScores)
{
    StudyNetwork placed = StudyNetwork::FromPositions(UniformPositions(41, 900, 300));
    // Another seed places the 900 nodes elsewhere while node i keeps its links, so a verdict that
    // used positions would show as a difference.
    StudyNetwork elsewhere = WithLinks(UniformPositions(42, 900, 300), placed.Edges());
    const Judgement first = JudgeEveryNode(placed);
    const Judgement second = JudgeEveryNode(elsewhere);
    ASSERT_EQ(first.Verdicts.size(), second.Verdicts.size());
    int flagged = 0;
    for (std::size_t i = 0; i < first.Verdicts.size(); ++i) {
        EXPECT_EQ(first.Verdicts[i].Boundary, second.Verdicts[i].Boundary) << "node " << i;
        EXPECT_EQ(first.Scores[i], second.Scores[i]) << "node " << i;
        flagged += first.Verdicts[i].Boundary ? 1 : 0;
    }
    // Equal verdicts would say little if all nodes were judged alike.
    EXPECT_GT(flagged, 0);
    EXPECT_LT(flagged, placed.Nodes());
}

TEST(HopProfileJudgement, NodesMoreThanFiveHopsAwayChangeNoScore)
{
    StudyNetwork whole = StudyNetwork::FromPositions(UniformPositions(43, 1200, 360));
    const Judgement all = JudgeEveryNode(whole);
    for (const int v : {3, 400, 1100}) {
        // Keep the nodes within k + 1 hops, each far one deleted, the near ones moved into a corner.
        const std::vector<int> hops = HopsFrom(whole, v);
        std::vector<int> renamed(hops.size(), -1);
        std::vector<NodePosition> kept;
        // Nodes out of reach have INT_MAX hops and are dropped with the far ones. The new id is
        // the size of `kept` before the push, so it is the node's index there: the tenth node kept
        // gets id 9 and the position (2, 1).
        for (std::size_t u = 0; u < hops.size(); ++u)
            if (hops[u] <= HopProfileHops + 1) {
                renamed[u] = static_cast<int>(kept.size());
                kept.push_back({static_cast<int>(kept.size() % 7), static_cast<int>(kept.size() / 7)});
            }
        ASSERT_LT(static_cast<int>(kept.size()), whole.Nodes()) << "node " << v << " must have nodes beyond the cut";
        std::vector<std::pair<int, int>> links;
        // A link stays only if both its ends do, under their new ids; -1 marks a deleted node.
        for (const auto& [a, b] : whole.Edges())
            if (renamed[static_cast<std::size_t>(a)] >= 0 && renamed[static_cast<std::size_t>(b)] >= 0)
                links.emplace_back(renamed[static_cast<std::size_t>(a)], renamed[static_cast<std::size_t>(b)]);
        StudyNetwork cut = WithLinks(std::move(kept), std::move(links));
        const Judgement near = JudgeEveryNode(cut);
        const auto at = static_cast<std::size_t>(renamed[static_cast<std::size_t>(v)]);
        // Only v is compared: nodes near the edge of the cut have lost neighbours and may well
        // score differently.
        EXPECT_EQ(near.Scores[at], all.Scores[static_cast<std::size_t>(v)]) << "node " << v;
        EXPECT_EQ(near.Verdicts[at].Boundary, all.Verdicts[static_cast<std::size_t>(v)].Boundary) << "node " << v;
    }
}

}  // namespace
