/*
 * Checks how links from a centre's neighbours to nodes two hops away are recorded as pairs and
 * then folded into groups. A typical test builds a small network, marks the centre and its
 * neighbours, records the pairs, groups them and reads the centre's state. That order matters:
 * recording skips marked nodes, and grouping sorts the recorded list in place before folding it.
 * Two tests fill the list by hand and so exercise grouping alone.
 */
#include "AdjacencyNetwork.h"
#include "support/RecordingDisplay.h"
#include "detect/TwoHopPairs.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using PairIds = std::vector<std::pair<int, int>>;

PairIds Ids(const std::vector<Pairs>& pairs)
{
    PairIds out;
    for (const Pairs& p : pairs)
        out.emplace_back(p.TwoHopId, p.OneHopId);
    return out;
}

// A comparable copy of a Two_Hop_Set. Equality covers the id, the link count and the list in
// order, so a count that disagrees with its list fails even when the ids are right.
struct Group {
    int NodeId;
    int LinkCount;
    std::vector<int> OneHopIds;
    friend bool operator==(const Group&, const Group&) = default;
    friend void PrintTo(const Group& g, std::ostream* os)
    {
        *os << g.NodeId << ":" << testing::PrintToString(g.OneHopIds) << "(" << g.LinkCount << ")";
    }
};

std::vector<Group> Groups(const std::vector<Two_Hop_Set>& sets)
{
    std::vector<Group> out;
    for (const Two_Hop_Set& s : sets)
        out.push_back({s.NodeId, s.LinkCount, s.OneHopIds});
    return out;
}

// What the run driver does before the pairs are recorded.
void MarkNeighbourhood(AdjacencyNetwork& net, int centre)
{
    Node_Attribute& c = net.Node(centre);
    // The centre needs the mark too: it stands in its neighbours' own lists and would otherwise be
    // recorded as its own two-hop node.
    c.Mark = centre;
    for (int k = 0; k < c.Degree; ++k)
        net.Node(c.Neighbours[k]).Mark = centre;
}

// Centre 0 with 0: 1, 2, 3; 1: 0, 2, 4; 2: 0, 1, 3, 4, 5; 3: 0, 2, 5, 6; 4: 1, 2; 5: 2, 3; 6: 3.
class PairsAndGroups : public testing::Test {
protected:
    // Nodes 4 and 5 are reached through two neighbours each and node 6 through one, so grouping
    // meets both sides of the two-link limit for candidates.
    AdjacencyNetwork net{7, {{0, {1, 2, 3}}, {1, {0, 2, 4}}, {2, {0, 1, 3, 4, 5}}, {3, {0, 2, 5, 6}},
                             {4, {1, 2}}, {5, {2, 3}}, {6, {3}}}};
    RecordingDisplay display;
};

}  // namespace

TEST_F(PairsAndGroups, CentreWithThreeNeighboursRecordsEveryLinkToAnUnmarkedNode)
{
    MarkNeighbourhood(net, 0);
    RecordTwoHopPairs(net.State(), 0, display);
    const CentreState& c = net.Centre(0);
    // Neighbours are taken in list order: 1 gives node 4, 2 gives 4 and 5, 3 gives 5 and 6. Their
    // links to 0, 1, 2 and 3 fall away because those nodes are marked.
    const PairIds expected{{4, 1}, {4, 2}, {5, 2}, {5, 3}, {6, 3}};
    EXPECT_EQ(Ids(c.PairList), expected);
    EXPECT_EQ(c.PairCount, 5);
    ASSERT_NE(c.PairTable, nullptr);
    EXPECT_EQ(Ids(*c.PairTable), expected);
    // One pump before each pair, and nothing else.
    EXPECT_EQ(display.Pumps(), 5u);
    EXPECT_EQ(display.Calls.size(), 5u);

    GroupPairs(net.State(), 0);
    ASSERT_NE(c.GroupTable, nullptr);
    EXPECT_EQ(Groups(*c.GroupTable), (std::vector<Group>{{4, 2, {1, 2}}, {5, 2, {2, 3}}, {6, 1, {3}}}));
    // Node 6 has a group but only one link, so it is no candidate.
    EXPECT_EQ(Groups(c.CandidateSets), (std::vector<Group>{{4, 2, {1, 2}}, {5, 2, {2, 3}}}));
    EXPECT_EQ(Ids(c.PairList), expected);  // already in order
}

TEST_F(PairsAndGroups, NodeMarkedByAnEarlierCentreIsNeverATwoHopNode)
{
    // A mark other than the centre's own 0 also excludes the node, so (5, 2) and (5, 3) are
    // missing below. MarkNeighbourhood leaves this mark alone, since 5 is no neighbour of 0.
    net.Node(5).Mark = 3;  // claimed while an earlier node was processed
    MarkNeighbourhood(net, 0);
    RecordTwoHopPairs(net.State(), 0, display);
    GroupPairs(net.State(), 0);
    const CentreState& c = net.Centre(0);
    EXPECT_EQ(Ids(c.PairList), (PairIds{{4, 1}, {4, 2}, {6, 3}}));
    EXPECT_EQ(c.PairCount, 3);
    EXPECT_EQ(Groups(c.CandidateSets), (std::vector<Group>{{4, 2, {1, 2}}}));
}

TEST_F(PairsAndGroups, CentreWhoseTwoHopNodesAreAllMarkedRecordsNothing)
{
    for (int id : {4, 5, 6})
        net.Node(id).Mark = 1;
    MarkNeighbourhood(net, 0);
    RecordTwoHopPairs(net.State(), 0, display);
    GroupPairs(net.State(), 0);
    const CentreState& c = net.Centre(0);
    EXPECT_TRUE(c.PairList.empty());
    EXPECT_EQ(c.PairCount, 0);
    // The table is dereferenced, so grouping has to set it even when there are no pairs.
    EXPECT_TRUE(c.GroupTable->empty());
    EXPECT_TRUE(c.CandidateSets.empty());
    EXPECT_EQ(display.Pumps(), 0u);
}

TEST_F(PairsAndGroups, CentreWithoutNeighboursRecordsNothing)
{
    AdjacencyNetwork lone{3, {{1, {2}}, {2, {1}}}};
    RecordTwoHopPairs(lone.State(), 0, display);
    GroupPairs(lone.State(), 0);
    EXPECT_EQ(lone.Centre(0).PairCount, 0);
    EXPECT_TRUE(lone.Centre(0).CandidateSets.empty());
}

TEST(PairsAndGroupsFolding, PairsOfOneNodeRecordedFarApartEndInOneGroup)
{
    // Recorded as (9, 1), (4, 2), (9, 3).
    AdjacencyNetwork net{10, {{0, {1, 2, 3}}, {1, {0, 9}}, {2, {0, 4}}, {3, {0, 9}}, {4, {2}}, {9, {1, 3}}}};
    RecordingDisplay display;
    MarkNeighbourhood(net, 0);
    RecordTwoHopPairs(net.State(), 0, display);
    const CentreState& c = net.Centre(0);
    // The reference c shows the recording order here and the sorted order after GroupPairs.
    // Without the sort, node 4 would split the two pairs of node 9 into separate groups.
    EXPECT_EQ(Ids(c.PairList), (PairIds{{9, 1}, {4, 2}, {9, 3}}));
    GroupPairs(net.State(), 0);
    EXPECT_EQ(Ids(c.PairList), (PairIds{{4, 2}, {9, 1}, {9, 3}}));
    EXPECT_EQ(Groups(*c.GroupTable), (std::vector<Group>{{4, 1, {2}}, {9, 2, {1, 3}}}));
    EXPECT_EQ(Groups(c.CandidateSets), (std::vector<Group>{{9, 2, {1, 3}}}));
}

TEST(PairsAndGroupsFolding, GroupListIsAscendingWhateverTheRecordingOrder)
{
    AdjacencyNetwork net{1, {}};
    CentreState& c = net.Centre(0);
    // Most of these ids lie outside the one-node network, and PairCount is not set: grouping has
    // to work from the list alone. One-hop ids are sorted too, so 7 ends with 1, 2, 3.
    c.PairList = {{7, 3}, {2, 9}, {7, 1}, {7, 2}, {2, 4}};
    GroupPairs(net.State(), 0);
    EXPECT_EQ(Groups(*c.GroupTable), (std::vector<Group>{{2, 2, {4, 9}}, {7, 3, {1, 2, 3}}}));
    EXPECT_EQ(Groups(c.CandidateSets), (std::vector<Group>{{2, 2, {4, 9}}, {7, 3, {1, 2, 3}}}));
}

TEST(PairsAndGroupsFolding, TwoHopNodeZeroOpensTheFirstGroup)
{
    // The group of node 0 must not be taken for a continuation of "no group yet".
    AdjacencyNetwork net{1, {}};
    CentreState& c = net.Centre(0);
    c.PairList = {{0, 5}, {0, 6}, {1, 5}};
    GroupPairs(net.State(), 0);
    EXPECT_EQ(Groups(*c.GroupTable), (std::vector<Group>{{0, 2, {5, 6}}, {1, 1, {5}}}));
}

// More than a hundred pairs and groups for one centre: all are kept.
TEST(PairsAndGroupsFolding, DenseCentreKeepsEveryPair)
{
    // Centre 0, neighbours 1..12, two-hop nodes 13..162; two-hop node t is
    // adjacent to neighbour v unless t * v is a multiple of 5.
    constexpr int neighbours = 12;
    constexpr int first = neighbours + 1;
    constexpr int twoHop = 150;
    std::map<int, std::vector<int>> adjacency;
    for (int v = 1; v <= neighbours; ++v) {
        adjacency[0].push_back(v);
        adjacency[v].push_back(0);
    }
    std::map<int, std::vector<int>> expectedLists;
    std::size_t expectedPairs = 0;
    for (int v = 1; v <= neighbours; ++v) {
        for (int t = first; t < first + twoHop; ++t) {
            // A multiple of 5 in t or v means no link. That leaves 120 two-hop nodes with 10
            // neighbours each: 1200 pairs and 120 groups, above the hundred asserted below.
            if ((t * v) % 5 != 0) {
                adjacency[v].push_back(t);
                adjacency[t].push_back(v);
                expectedLists[t].push_back(v);
                ++expectedPairs;
            }
        }
    }
    AdjacencyNetwork net{first + twoHop, adjacency};
    RecordingDisplay display;
    MarkNeighbourhood(net, 0);
    RecordTwoHopPairs(net.State(), 0, display);
    GroupPairs(net.State(), 0);

    const CentreState& c = net.Centre(0);
    ASSERT_GT(expectedPairs, 100u);
    EXPECT_EQ(static_cast<std::size_t>(c.PairCount), expectedPairs);
    EXPECT_EQ(c.PairList.size(), expectedPairs);
    EXPECT_EQ(c.PairTable->size(), expectedPairs);
    EXPECT_EQ(display.Pumps(), expectedPairs);

    std::vector<Group> expectedGroups;
    for (const auto& [t, list] : expectedLists)
        expectedGroups.push_back({t, static_cast<int>(list.size()), list});
    EXPECT_EQ(Groups(*c.GroupTable), expectedGroups);
    ASSERT_GT(expectedGroups.size(), 100u);
    EXPECT_EQ(Groups(c.CandidateSets), expectedGroups);  // every group has two or more links
}
