#include "support/RecordingDisplay.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/NetworkState.h"
#include "model/NodeAttribute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

Two_Hop_Set Set(int nodeId, std::vector<int> ids, bool visited = false)
{
    return {nodeId, static_cast<int>(ids.size()), std::move(ids), visited};
}

// A record with something in every sequence, its text and its pointers.
Node_Attribute FilledRecord(const int* neighbours, std::vector<Pairs>* pairTable, std::vector<Two_Hop_Set>* groupTable)
{
    Node_Attribute r;
    r.Id = 7;
    r.X = 70;
    r.Y = -35;
    r.Neighbours = neighbours;
    r.Mark = 3;
    r.Degree = 2;
    r.PairCount = 2;
    r.GroupTable = groupTable;
    r.CandidateSets = {Set(20, {1, 2, 4}), Set(21, {2, 3})};
    r.CycleSets = {Set(30, {1, 2}, true), Set(31, {5, 6}, true)};
    r.ClosingIds = {1, 2};
    r.PairTable = pairTable;
    r.PairList = {{20, 1}, {20, 2}};
    r.CycleText = "Find Cycle";
    return r;
}

}  // namespace

TEST(NodeRecord, DefaultRecordHasEmptySequencesAndText)
{
    const Node_Attribute r;
    EXPECT_TRUE(r.CandidateSets.empty());
    EXPECT_TRUE(r.CycleSets.empty());
    EXPECT_TRUE(r.ClosingIds.empty());
    EXPECT_TRUE(r.PairList.empty());
    EXPECT_TRUE(r.CycleText.empty());
}

TEST(NodeRecord, CopyOwnsItsSequencesAndTextButSharesTheArrays)
{
    int neighbours[2] = {1, 4};
    std::vector<Pairs> pairTable{{20, 1}};
    std::vector<Two_Hop_Set> groupTable{Set(20, {1})};
    Node_Attribute source = FilledRecord(neighbours, &pairTable, &groupTable);

    Node_Attribute target;
    target = source;
    EXPECT_EQ(target.Id, 7);
    EXPECT_EQ(target.X, 70);
    EXPECT_EQ(target.Y, -35);
    EXPECT_EQ(target.Mark, 3);
    EXPECT_EQ(target.Degree, 2);
    EXPECT_EQ(target.PairCount, 2);
    EXPECT_EQ(target.Neighbours, neighbours);
    EXPECT_EQ(target.PairTable, &pairTable);
    EXPECT_EQ(target.GroupTable, &groupTable);

    // Changes to the source's sequences and text do not reach the copy.
    source.PairList.push_back({40, 9});
    source.CycleSets[0].Visited = false;
    source.CandidateSets[0].OneHopIds.pop_back();
    source.ClosingIds.clear();
    source.CycleText = "changed";
    ASSERT_EQ(target.PairList.size(), 2u);
    EXPECT_EQ(target.PairList[1].TwoHopId, 20);
    EXPECT_EQ(target.PairList[1].OneHopId, 2);
    EXPECT_TRUE(target.CycleSets[0].Visited);
    EXPECT_EQ(target.CandidateSets[0].OneHopIds, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(target.ClosingIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(target.CycleText, "Find Cycle");

    // ... and the other way round.
    target.CandidateSets[1].OneHopIds.push_back(8);
    EXPECT_EQ(source.CandidateSets[1].OneHopIds, (std::vector<int>{2, 3}));

    // The neighbour array is one array: a change to it is seen through both.
    neighbours[0] = 5;
    EXPECT_EQ(target.Neighbours[0], 5);
    EXPECT_EQ(source.Neighbours[0], 5);
    target.PairTable->push_back({21, 3});
    EXPECT_EQ(source.PairTable->size(), 2u);
}

TEST(NodeRecord, CopyConstructionMatchesAssignment)
{
    std::vector<Pairs> pairTable;
    Node_Attribute source = FilledRecord(nullptr, &pairTable, nullptr);
    Node_Attribute copy(source);
    source.CycleSets.clear();
    EXPECT_EQ(copy.CycleSets.size(), 2u);
    EXPECT_EQ(copy.PairTable, &pairTable);
}

TEST(NodeRecord, SelfAssignmentKeepsEveryMember)
{
    const int neighbours[1] = {3};
    std::vector<Pairs> pairTable;
    std::vector<Two_Hop_Set> groupTable;
    Node_Attribute r = FilledRecord(neighbours, &pairTable, &groupTable);
    const Node_Attribute& alias = r;
    r = alias;
    EXPECT_EQ(r.Id, 7);
    EXPECT_EQ(r.Neighbours, neighbours);
    EXPECT_EQ(r.PairTable, &pairTable);
    EXPECT_EQ(r.GroupTable, &groupTable);
    ASSERT_EQ(r.CandidateSets.size(), 2u);
    EXPECT_EQ(r.CandidateSets[0].OneHopIds, (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(r.CycleSets.size(), 2u);
    EXPECT_EQ(r.CycleSets[1].NodeId, 31);
    EXPECT_EQ(r.ClosingIds, (std::vector<int>{1, 2}));
    ASSERT_EQ(r.PairList.size(), 2u);
    EXPECT_EQ(r.PairList[0].TwoHopId, 20);
    EXPECT_EQ(r.CycleText, "Find Cycle");
}

TEST(TwoHopSetRecord, CopyIsDeep)
{
    const Two_Hop_Set source{12, 3, {1, 4, 6}, true};
    Two_Hop_Set copy = source;
    EXPECT_EQ(copy.NodeId, 12);
    EXPECT_EQ(copy.LinkCount, 3);
    EXPECT_EQ(copy.OneHopIds, (std::vector<int>{1, 4, 6}));
    EXPECT_TRUE(copy.Visited);
    std::erase(copy.OneHopIds, 4);
    EXPECT_EQ(source.OneHopIds, (std::vector<int>{1, 4, 6}));

    Two_Hop_Set assigned{1, 1, {9}, false};
    assigned = source;
    assigned.OneHopIds.push_back(7);
    EXPECT_EQ(assigned.NodeId, 12);
    EXPECT_TRUE(assigned.Visited);
    EXPECT_EQ(source.OneHopIds.size(), 3u);
}

TEST(NetworkStateRun, ResetRunStateGivesTheStateLoadingLeaves)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {10, 0}, {20, 0}}, display);
    for (int i = 0; i < network.NodeCount; ++i) {
        Node_Attribute& node = network.Nodes[i];
        node.Mark = 2;
        node.PairTable = network.NewPairTable();
        node.PairTable->push_back({4, 1});
        node.PairCount = 1;
        node.PairList.push_back({4, 1});
        node.GroupTable = network.NewGroupTable();
        node.CandidateSets.push_back(Set(4, {1, 2}));
        node.CycleSets.push_back(Set(4, {1, 2}));
        node.ClosingIds = {1, 2};
        node.CycleText = "Find Cycle";
    }
    network.ResetRunState();
    for (int i = 0; i < network.NodeCount; ++i) {
        SCOPED_TRACE(i);
        const Node_Attribute& node = network.Nodes[i];
        EXPECT_EQ(node.Id, i);
        EXPECT_EQ(node.X, 10 * i);
        EXPECT_EQ(node.Mark, -1);
        EXPECT_EQ(node.PairCount, 0);
        EXPECT_EQ(node.PairTable, nullptr);
        EXPECT_EQ(node.GroupTable, nullptr);
        EXPECT_TRUE(node.PairList.empty());
        EXPECT_TRUE(node.CandidateSets.empty());
        EXPECT_TRUE(node.CycleSets.empty());
        EXPECT_TRUE(node.ClosingIds.empty());
        EXPECT_TRUE(node.CycleText.empty());
    }
}

TEST(NetworkStateRun, NewTablesAreDistinctAndEmpty)
{
    NetworkState network;
    std::vector<Pairs>* first = network.NewPairTable();
    first->push_back({1, 2});
    std::vector<Pairs>* second = network.NewPairTable();
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->empty());
    EXPECT_EQ(first->size(), 1u);  // the first stays alive and untouched
    std::vector<Two_Hop_Set>* groups = network.NewGroupTable();
    EXPECT_TRUE(groups->empty());
    EXPECT_NE(groups, network.NewGroupTable());
}

