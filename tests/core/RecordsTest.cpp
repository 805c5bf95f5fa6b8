/*
 * Pins down what copying and resetting do to the records of a detection run. Node records share
 * their neighbour array when copied, while centre states and two-hop sets own their sequences and
 * share only the tables they point to. The later tests cover the network that hands out those
 * tables: a reset must drop all run results but keep the loaded nodes, and each new table must be
 * separate from those before it.
 */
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
    // The count is read before the list is moved from, which holds because braced initialisers are
    // evaluated left to right.
    return {nodeId, static_cast<int>(ids.size()), std::move(ids), visited};
}

// A centre state with something in every sequence, its text and its pointers.
CentreState FilledCentre(std::vector<Pairs>* pairTable, std::vector<Two_Hop_Set>* groupTable)
{
    // The tables are stored as bare pointers, so the caller's vectors must outlive the state and
    // its copies. Either pointer may be null, as nothing here reads through it.
    CentreState c;
    c.PairCount = 2;
    c.GroupTable = groupTable;
    c.CandidateSets = {Set(20, {1, 2, 4}), Set(21, {2, 3})};
    c.CycleSets = {Set(30, {1, 2}, true), Set(31, {5, 6}, true)};
    c.ClosingIds = {1, 2};
    c.PairTable = pairTable;
    c.PairList = {{20, 1}, {20, 2}};
    c.CycleText = "Find Cycle";
    return c;
}

}  // namespace

TEST(NodeRecord, DefaultCentreStateHasEmptySequencesAndText)
{
    const CentreState c;
    EXPECT_TRUE(c.CandidateSets.empty());
    EXPECT_TRUE(c.CycleSets.empty());
    EXPECT_TRUE(c.ClosingIds.empty());
    EXPECT_TRUE(c.PairList.empty());
    EXPECT_TRUE(c.CycleText.empty());
}

// The node array holds a million records for a large network: each is the
// ints and one pointer to its neighbour ids, nothing else.
TEST(NodeRecord, RecordIsFiveIntsAndAPointer)
{
    // The sixth int is padding that aligns the pointer: with 4-byte ints and 8-byte pointers, 20 +
    // 4 + 8 = 32 bytes. A further pointer or a container in the record would break this.
    EXPECT_EQ(sizeof(Node_Attribute), 5 * sizeof(int) + sizeof(int) + sizeof(const int*));
}

TEST(NodeRecord, CopySharesTheNeighbourArray)
{
    int neighbours[2] = {1, 4};
    Node_Attribute source{7, 70, -35, 3, 2, neighbours};
    Node_Attribute target;
    // Assigned over a default record, so every value checked below must have come through the
    // assignment.
    target = source;
    EXPECT_EQ(target.Id, 7);
    EXPECT_EQ(target.X, 70);
    EXPECT_EQ(target.Y, -35);
    EXPECT_EQ(target.Mark, 3);
    EXPECT_EQ(target.Degree, 2);
    // The neighbour array is one array: a change to it is seen through both.
    neighbours[0] = 5;
    EXPECT_EQ(target.Neighbours[0], 5);
    EXPECT_EQ(source.Neighbours[0], 5);
}

TEST(NodeRecord, CentreCopyOwnsItsSequencesAndTextButSharesTheTables)
{
    std::vector<Pairs> pairTable{{20, 1}};
    std::vector<Two_Hop_Set> groupTable{Set(20, {1})};
    CentreState source = FilledCentre(&pairTable, &groupTable);

    CentreState target;
    target = source;
    EXPECT_EQ(target.PairCount, 2);
    EXPECT_EQ(target.PairTable, &pairTable);
    EXPECT_EQ(target.GroupTable, &groupTable);

    // Changes to the source's sequences and text do not reach the copy.
    source.PairList.push_back({40, 9});
    // Each change reaches a different depth: a whole sequence, a flag inside an element, a list
    // nested in an element, and the text. A copy that was deep only at the top level would fail on
    // the nested ones.
    source.CycleSets[0].Visited = false;
    source.CandidateSets[0].OneHopIds.pop_back();
    source.ClosingIds.clear();
    source.CycleText = "changed";
    // Stops the test before the indexing below if the copy came out short.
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

    // The tables are shared.
    target.PairTable->push_back({21, 3});
    // The table began with one pair, and the one pushed through the copy makes two.
    EXPECT_EQ(source.PairTable->size(), 2u);
}

TEST(NodeRecord, CentreCopyConstructionMatchesAssignment)
{
    std::vector<Pairs> pairTable;
    // A null group table is enough here, since only the pair table's address is compared.
    CentreState source = FilledCentre(&pairTable, nullptr);
    CentreState copy(source);
    source.CycleSets.clear();
    EXPECT_EQ(copy.CycleSets.size(), 2u);
    EXPECT_EQ(copy.PairTable, &pairTable);
}

TEST(NodeRecord, CentreSelfAssignmentKeepsEveryMember)
{
    std::vector<Pairs> pairTable;
    std::vector<Two_Hop_Set> groupTable;
    CentreState c = FilledCentre(&pairTable, &groupTable);
    const CentreState& alias = c;
    // Assigning through the reference avoids the warning compilers can give for a plain c = c. An
    // assignment that cleared its target before reading the source would lose everything at this
    // point.
    c = alias;
    EXPECT_EQ(c.PairTable, &pairTable);
    EXPECT_EQ(c.GroupTable, &groupTable);
    ASSERT_EQ(c.CandidateSets.size(), 2u);
    EXPECT_EQ(c.CandidateSets[0].OneHopIds, (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(c.CycleSets.size(), 2u);
    EXPECT_EQ(c.CycleSets[1].NodeId, 31);
    EXPECT_EQ(c.ClosingIds, (std::vector<int>{1, 2}));
    ASSERT_EQ(c.PairList.size(), 2u);
    EXPECT_EQ(c.PairList[0].TwoHopId, 20);
    EXPECT_EQ(c.CycleText, "Find Cycle");
}

TEST(TwoHopSetRecord, CopyIsDeep)
{
    const Two_Hop_Set source{12, 3, {1, 4, 6}, true};
    Two_Hop_Set copy = source;
    EXPECT_EQ(copy.NodeId, 12);
    EXPECT_EQ(copy.LinkCount, 3);
    EXPECT_EQ(copy.OneHopIds, (std::vector<int>{1, 4, 6}));
    EXPECT_TRUE(copy.Visited);
    // Removes every 4 from the copy's list, so a list shared with the source would lose it too.
    std::erase(copy.OneHopIds, 4);
    EXPECT_EQ(source.OneHopIds, (std::vector<int>{1, 4, 6}));

    // Starts out filled with other values, so the assignment has to replace old contents, not just
    // fill an empty record.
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
    // Dirties every node's mark and every part of its centre state, so that a member the reset
    // forgets shows up below.
    for (int i = 0; i < network.NodeCount; ++i) {
        network.Nodes[i].Mark = 2;
        CentreState& c = network.Centre(i);
        c.PairTable = network.NewPairTable();
        c.PairTable->push_back({4, 1});
        c.PairCount = 1;
        c.PairList.push_back({4, 1});
        c.GroupTable = network.NewGroupTable();
        c.CandidateSets.push_back(Set(4, {1, 2}));
        c.CycleSets.push_back(Set(4, {1, 2}));
        c.ClosingIds = {1, 2};
        c.CycleText = "Find Cycle";
    }
    network.ResetRunState();
    // Read before the loop calls Centre again: no state is held now, yet Centre must still give an
    // empty one for each node.
    EXPECT_EQ(network.CentresHeld(), 0u);
    for (int i = 0; i < network.NodeCount; ++i) {
        SCOPED_TRACE(i);
        const Node_Attribute& node = network.Nodes[i];
        // Identity and position come from loading and must survive the reset; only the mark
        // returns to -1.
        EXPECT_EQ(node.Id, i);
        EXPECT_EQ(node.X, 10 * i);
        EXPECT_EQ(node.Mark, -1);
        const CentreState& c = network.Centre(i);
        EXPECT_EQ(c.PairCount, 0);
        EXPECT_EQ(c.PairTable, nullptr);
        EXPECT_EQ(c.GroupTable, nullptr);
        EXPECT_TRUE(c.PairList.empty());
        EXPECT_TRUE(c.CandidateSets.empty());
        EXPECT_TRUE(c.CycleSets.empty());
        EXPECT_TRUE(c.ClosingIds.empty());
        EXPECT_TRUE(c.CycleText.empty());
    }
}

TEST(NetworkStateRun, NewTablesAreDistinctAndEmpty)
{
    NetworkState network;
    std::vector<Pairs>* first = network.NewPairTable();
    // Filled before the second table is asked for, so that a reused table would show up as not
    // empty. Centre states keep these pointers, so making another table must not move or change an
    // earlier one.
    first->push_back({1, 2});
    std::vector<Pairs>* second = network.NewPairTable();
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->empty());
    EXPECT_EQ(first->size(), 1u);  // the first stays alive and untouched
    std::vector<Two_Hop_Set>* groups = network.NewGroupTable();
    EXPECT_TRUE(groups->empty());
    EXPECT_NE(groups, network.NewGroupTable());
}

