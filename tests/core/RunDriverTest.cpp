/*
 * Runs DetectBoundaries on networks loaded from fixture files and on small adjacency lists, then
 * compares the verdicts, node marks, kept centre states and recorded display calls with values
 * worked out by hand. A RecordingDisplay stands where the screen would be, so a test can read back
 * the memo lines, pumps and ellipses in the order they came. The helpers at the top turn those
 * records into plain sets and vectors that compare directly. Centres run in id order over one
 * shared set of node marks, so the verdict of a later centre depends on what earlier ones claimed.
 * Tests that look into a centre's state afterwards must ask the run to keep it.
 */
#include "AdjacencyNetwork.h"
#include "support/RecordingDisplay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "network/OpenNetwork.h"
#include "detect/RunDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = RecordingDisplay::Kind;

// Both ends are included, so Range(1, 120) holds 120 ids and leaves out 0. If from is above to,
// the set is empty.
std::set<int> Range(int from, int to)
{
    std::set<int> ids;
    for (int i = from; i <= to; ++i)
        ids.insert(i);
    return ids;
}

// A run that leaves every centre's state in the network, to be looked at.
RunOptions KeepingStates(RunOptions options = {})
{
    // The options came in by value, so the caller's copy is untouched and its other settings pass
    // through unchanged.
    options.KeepCentreStates = true;
    return options;
}

// The memo lines expected from a run over count centres: numbering starts at 0, so ClickLines(121)
// ends with "Click Point 120".
std::vector<std::string> ClickLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("Click Point " + std::to_string(i));
    return lines;
}

// The nodes whose boundary mark was drawn, found by their coordinates, and
// a check that every mark is a pump, red pen, hatch brush, then the ellipse.
std::set<int> MarkedIds(const RecordingDisplay& display, const NetworkState& network)
{
    // Coordinates serve as the key because a drawn ellipse carries no node id. The nodes need
    // distinct positions: two at one place would share an entry, the higher index would win, and
    // their two marks would read as one node marked twice.
    std::map<std::pair<std::int64_t, std::int64_t>, int> byCentre;
    for (int i = 0; i < network.NodeCount; ++i)
        byCentre[{network.Nodes[i].X, network.Nodes[i].Y}] = i;
    std::set<int> ids;
    const auto& calls = display.Calls;
    for (std::size_t n = 0; n < calls.size(); ++n) {
        // The ellipse is the anchor: each one found is checked together with the three calls just
        // before it.
        if (calls[n].What != Kind::Ellipse)
            continue;
        const auto& e = calls[n];
        EXPECT_EQ(e.Pen, PenColour::Red);
        EXPECT_EQ(e.Brush, BrushStyle::BDiagonal);
        EXPECT_GE(n, 3u);
        // EXPECT_GE records a failure but lets the loop go on, and n is unsigned, so without this
        // test n - 3 would wrap round and index far outside the calls.
        if (n >= 3) {
            EXPECT_EQ(calls[n - 3].What, Kind::Pump);
            EXPECT_EQ(calls[n - 2].What, Kind::Pen);
            EXPECT_EQ(calls[n - 2].Pen, PenColour::Red);
            EXPECT_EQ(calls[n - 1].What, Kind::Brush);
            EXPECT_EQ(calls[n - 1].Brush, BrushStyle::BDiagonal);
        }
        // The first corner is the larger one and the box is 4 wide and high, so the node lies 2
        // below it on each axis: corners 1202 and 1198 give 1200.
        EXPECT_EQ(e.X1 - 4, e.X2);
        EXPECT_EQ(e.Y1 - 4, e.Y2);
        const auto found = byCentre.find({e.X1 - 2, e.Y1 - 2});
        EXPECT_NE(found, byCentre.end()) << "a mark at no node";
        // The expectation above does not stop the function, so the end iterator must be kept from
        // being dereferenced here.
        if (found != byCentre.end()) {
            // insert reports false for an id already in the set, which is how a second ellipse on
            // the same node shows up.
            EXPECT_TRUE(ids.insert(found->second).second) << "node " << found->second << " marked twice";
        }
    }
    return ids;
}

// Flattens the sets to pairs of two-hop id and one-hop ids. The order of both the sets and the ids
// is kept, so comparisons of the result are sensitive to order.
std::vector<std::pair<int, std::vector<int>>> SetLists(const std::vector<Two_Hop_Set>& sets)
{
    std::vector<std::pair<int, std::vector<int>>> out;
    for (const Two_Hop_Set& s : sets)
        out.emplace_back(s.NodeId, s.OneHopIds);
    return out;
}

// One fixture file with what a run must make of it. Boundary covers all judged nodes; the
// CentreZero fields describe centre 0 alone, with the reason and sets read from its verdict and
// the closing ids and text from its kept state.
struct FixtureCase {
    const char* Name;
    const char* File;
    std::set<int> Boundary;
    VerdictReason CentreZero;
    std::vector<std::pair<int, std::vector<int>>> CentreZeroSets;
    std::vector<int> CentreZeroClosingIds;
    const char* CentreZeroText;

    // GoogleTest finds this by argument lookup and prints the case's name in its messages instead
    // of the raw bytes.
    friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.Name; }
};

class RunOnFixture : public testing::TestWithParam<FixtureCase> {};

}  // namespace

TEST_P(RunOnFixture, JudgesTheFirst121NodesAndMarksTheBoundary)
{
    const FixtureCase& c = GetParam();
    NetworkState network;
    RecordingDisplay display;
    OpenNetwork(network, FixturePath(c.File), display);
    ASSERT_EQ(network.NodeCount, 121);
    // Drops whatever loading recorded, so the memo lines and marks checked below come from the run
    // alone.
    display.Clear();

    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, KeepingStates({RunCentres, true}));
    ASSERT_EQ(verdicts.size(), 121u);
    for (int i = 0; i < 121; ++i)
        EXPECT_EQ(verdicts[i].Id, i);
    // The same boundary is checked twice, once from the verdicts and once from the ellipses drawn,
    // so a node judged one way and drawn another fails.
    const std::vector<int> boundary = BoundaryIds(verdicts);
    EXPECT_EQ(std::set<int>(boundary.begin(), boundary.end()), c.Boundary);
    EXPECT_EQ(MarkedIds(display, network), c.Boundary);
    EXPECT_EQ(display.MemoLines(), ClickLines(121));
    EXPECT_TRUE(display.Rows().empty());
    EXPECT_EQ(display.Count(Kind::Caption), 0u);

    EXPECT_EQ(verdicts[0].Reason, c.CentreZero);
    // The verdict's sets still list both one-hop ids, such as {5, {1, 2}}, while the kept state
    // has lost one of them to the seed.
    EXPECT_EQ(SetLists(verdicts[0].CycleSets), c.CentreZeroSets);
    // Reading this state relies on KeepingStates above; a run without it leaves no centre held.
    const CentreState& zero = network.Centre(0);
    EXPECT_EQ(zero.ClosingIds, c.CentreZeroClosingIds);
    EXPECT_EQ(zero.CycleText, c.CentreZeroText);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RunOnFixture,
    testing::Values(
        // The ring closes around 0; 1 to 8 then find their two-hop nodes marked.
        FixtureCase{"ClosedRing", "closed_ring.txt", Range(1, 120), VerdictReason::ClosedRing,
                    {{5, {1, 2}}, {6, {2, 3}}, {7, {3, 4}}, {8, {1, 4}}}, {1, 2}, "Find Cycle"},
        // Three sets are too few: the search does not run, but the seed does.
        FixtureCase{"ThreeSets", "three_sets.txt", Range(0, 120), VerdictReason::FewerThanFourCycleSets,
                    {{5, {1, 2}}, {6, {2, 3}}, {7, {3, 4}}}, {1, 2}, ""},
        FixtureCase{"OpenChain", "open_chain.txt", Range(0, 120), VerdictReason::OpenChain,
                    {{10, {1, 2}}, {11, {2, 3}}, {12, {3, 4}}, {13, {4, 5}}}, {1, 2}, ""}),
    [](const testing::TestParamInfo<FixtureCase>& tested) { return std::string(tested.param.Name); });

// Four two-hop nodes, each reached through two neighbours, give eight pairs. The order matters as
// well as the content, since the vectors are compared element by element.
TEST(RunDriver, ClosedRingCentreRecordsItsPairsInOrder)
{
    NetworkState network;
    RecordingDisplay display;
    OpenNetwork(network, FixturePath("closed_ring.txt"), display);
    DetectBoundaries(network, display, KeepingStates());
    std::vector<std::pair<int, int>> pairs;
    for (const Pairs& p : network.Centre(0).PairList)
        pairs.emplace_back(p.TwoHopId, p.OneHopId);
    // Recorded as (5,1), (8,1), (5,2), (6,2), (6,3), (7,3), (7,4), (8,4), then ordered by two-hop node.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{5, 1}, {5, 2}, {6, 2}, {6, 3}, {7, 3}, {7, 4}, {8, 1}, {8, 4}}));
    EXPECT_EQ(network.Centre(0).CycleSets[0].OneHopIds, (std::vector<int>{2}));  // the seed took 1 out
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(network.Centre(i).PairList.empty()) << i;
        EXPECT_TRUE(network.Centre(i).CycleSets.empty()) << i;
    }
}

// The states are kept only on request, and keeping them changes nothing shown or decided.
TEST(RunDriver, KeepsNoCentreStateUnlessAsked)
{
    NetworkState network;
    RecordingDisplay opening;
    OpenNetwork(network, FixturePath("closed_ring.txt"), opening);
    RecordingDisplay keeping;
    const auto kept = DetectBoundaries(network, keeping, KeepingStates({RunCentres, true}));
    EXPECT_EQ(network.CentresHeld(), 121u);
    RecordingDisplay dropping;
    // The second run uses the same network on purpose: the 121 states held from the first must be
    // gone afterwards, not merely left unadded to.
    const auto dropped = DetectBoundaries(network, dropping, {RunCentres, true});
    EXPECT_EQ(network.CentresHeld(), 0u);
    EXPECT_TRUE(dropping.Calls == keeping.Calls);
    ASSERT_EQ(dropped.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(dropped[i].Reason, kept[i].Reason) << i;
        EXPECT_EQ(SetLists(dropped[i].CycleSets), SetLists(kept[i].CycleSets)) << i;
    }
}

// A mark holds the id of the centre that last claimed the node. Centre 0 marks itself and 5, and
// centre 1 then marks itself and 7. Swapping the centres would change which of them finds a pair.
TEST(RunDriver, MarksAccumulateAcrossCentres)
{
    // 0 - 5 - 7 - 1, and 5 is not adjacent to 1.
    AdjacencyNetwork net{8, {{0, {5}}, {5, {0, 7}}, {7, {1, 5}}, {1, {7}}}};
    RecordingDisplay display;
    DetectBoundaries(net.State(), display, KeepingStates({2, false}));
    EXPECT_EQ(net.Node(0).Mark, 0);
    EXPECT_EQ(net.Node(5).Mark, 0);
    EXPECT_EQ(net.Node(1).Mark, 1);
    EXPECT_EQ(net.Node(7).Mark, 1);
    // Centre 0 reached 7 through 5; centre 1 finds 5 already claimed by 0.
    ASSERT_EQ(net.Centre(0).PairList.size(), 1u);
    EXPECT_EQ(net.Centre(0).PairList[0].TwoHopId, 7);
    EXPECT_TRUE(net.Centre(1).PairList.empty());
}

// Node 0 has no entry in the adjacency list. Its mark stays at -1, so not even the centre marks
// itself, yet it still gets its memo line and its ellipse.
TEST(RunDriver, NodeWithoutNeighboursIsListedLeftUnmarkedAndDrawnAsBoundary)
{
    AdjacencyNetwork net{3, {{1, {2}}, {2, {1}}}};
    RecordingDisplay display;
    const auto verdicts = DetectBoundaries(net.State(), display, {1, false});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].Boundary);
    EXPECT_EQ(verdicts[0].Reason, VerdictReason::NoCycleSets);
    EXPECT_EQ(net.Node(0).Mark, -1);
    EXPECT_EQ(display.MemoLines(), ClickLines(1));
    EXPECT_EQ(MarkedIds(display, net.State()), (std::set<int>{0}));
}

// With default options the limit is 121 centres, so of 130 nodes the ids 121 to 129 get no
// verdict, memo line or ellipse.
TEST(RunDriver, OnlyTheFirst121NodesAreJudged)
{
    AdjacencyNetwork net{130, {}};
    RecordingDisplay display;
    const auto verdicts = DetectBoundaries(net.State(), display);
    EXPECT_EQ(verdicts.size(), 121u);
    EXPECT_EQ(display.MemoLines(), ClickLines(121));
    EXPECT_EQ(MarkedIds(display, net.State()), Range(0, 120));
    // Node 120 sits at (1200, 600): corners (1202, 602) and (1198, 598).
    const auto ellipses = display.Ellipses();
    EXPECT_EQ(ellipses.back(), (RecordedEllipse{PenColour::Red, BrushStyle::BDiagonal, 1202, 602, 1198, 598}));
}

// The limit of 121 gives way to the node count. No node here has a two-hop node, so all five come
// out as boundary.
TEST(RunDriver, SmallNetworkStopsAfterItsLastNode)
{
    AdjacencyNetwork net{5, {{0, {1}}, {1, {0}}}};
    RecordingDisplay display;
    const auto verdicts = DetectBoundaries(net.State(), display);
    EXPECT_EQ(verdicts.size(), 5u);
    EXPECT_EQ(display.MemoLines(), ClickLines(5));
    EXPECT_EQ(MarkedIds(display, net.State()), Range(0, 4));
}

// Covers a default state and a loaded network of zero nodes. Neither may cause even a pump, so the
// call list stays empty throughout.
TEST(RunDriver, WithoutANetworkNothingIsProcessed)
{
    NetworkState none;
    RecordingDisplay display;
    EXPECT_TRUE(DetectBoundaries(none, display).empty());
    EXPECT_TRUE(display.Calls.empty());

    AdjacencyNetwork empty{0, {}};
    EXPECT_TRUE(DetectBoundaries(empty.State(), display).empty());
    EXPECT_TRUE(display.Calls.empty());
}

// Fixes the exact sequence of calls, so an added, dropped or moved pump fails even when the
// verdict is right. One cycle set is below the four needed, which is why the centre ends with a
// drawn mark.
TEST(RunDriver, PumpsAtEachStepOfACentre)
{
    // Centre 0: neighbours 1, 2; two-hop node 3 through both: two pairs.
    AdjacencyNetwork net{4, {{0, {1, 2}}, {1, {0, 3}}, {2, {0, 3}}, {3, {1, 2}}}};
    RecordingDisplay display;
    DetectBoundaries(net.State(), display, {1, false});
    std::vector<Kind> kinds;
    for (const auto& call : display.Calls)
        kinds.push_back(call.What);
    // Start, memo, after marking, one per pair, after the seed, then the mark (one cycle set).
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Pump, Kind::Memo, Kind::Pump, Kind::Pump, Kind::Pump, Kind::Pump, Kind::Pump,
                                        Kind::Pen, Kind::Brush, Kind::Ellipse}));
}

// Each run starts from the state loading leaves, whatever the last run or
// anything else left in the records.
TEST(RunDriver, RepeatedRunDecidesAsTheFirst)
{
    // One file for the closed ring and two for different boundary reasons, so a repeat is tried on
    // each outcome of centre 0.
    for (const char* file : {"closed_ring.txt", "three_sets.txt", "open_chain.txt"}) {
        SCOPED_TRACE(file);
        NetworkState network;
        RecordingDisplay display;
        OpenNetwork(network, FixturePath(file), display);
        display.Clear();
        const auto first = DetectBoundaries(network, display, KeepingStates({RunCentres, true}));
        // Copied, because the display is cleared before the second run; the marks, sets and pair
        // count below are likewise saved before that run replaces them.
        const auto firstCalls = display.Calls;
        std::vector<int> firstMarks;
        for (int i = 0; i < network.NodeCount; ++i)
            firstMarks.push_back(network.Nodes[i].Mark);
        const auto zeroSets = SetLists(network.Centre(0).CycleSets);
        const auto zeroPairs = network.Centre(0).PairList.size();

        display.Clear();
        const auto second = DetectBoundaries(network, display, KeepingStates({RunCentres, true}));
        ASSERT_EQ(second.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(second[i].Boundary, first[i].Boundary) << i;
            EXPECT_EQ(second[i].Reason, first[i].Reason) << i;
            EXPECT_EQ(SetLists(second[i].CycleSets), SetLists(first[i].CycleSets)) << i;
        }
        EXPECT_EQ(display.Calls.size(), firstCalls.size());
        // Equal counts mean that no node was drawn twice, which the set of ids alone would hide.
        EXPECT_EQ(display.Ellipses().size(), MarkedIds(display, network).size());
        const std::vector<int> firstBoundary = BoundaryIds(first);
        EXPECT_EQ(MarkedIds(display, network), std::set<int>(firstBoundary.begin(), firstBoundary.end()));
        for (int i = 0; i < network.NodeCount; ++i)
            EXPECT_EQ(network.Nodes[i].Mark, firstMarks[i]) << i;
        EXPECT_EQ(SetLists(network.Centre(0).CycleSets), zeroSets);
        EXPECT_EQ(network.Centre(0).PairList.size(), zeroPairs);
    }
}

TEST(RunDriver, LeftoverTextAndMarksDoNotDecide)
{
    // Three sets: centre 0 is a boundary node, even when its record claims a cycle.
    NetworkState network;
    RecordingDisplay display;
    OpenNetwork(network, FixturePath("three_sets.txt"), display);
    for (int i = 0; i < network.NodeCount; ++i) {
        network.Nodes[i].Mark = 0;
        // This is the text a closed ring leaves behind, so a run that trusted it would take centre
        // 0 for an inner node.
        network.Centre(i).CycleText = "Find Cycle";
    }
    const auto verdicts = DetectBoundaries(network, display, KeepingStates());
    EXPECT_TRUE(verdicts[0].Boundary);
    // Node 5 keeps only 1 here, although the verdict for the same fixture lists {1, 2}: the kept
    // state is the one after the seed.
    EXPECT_EQ(SetLists(network.Centre(0).CycleSets), (std::vector<std::pair<int, std::vector<int>>>{{5, {1}}, {6, {2, 3}}, {7, {3, 4}}}));

    NetworkState ring;
    OpenNetwork(ring, FixturePath("closed_ring.txt"), display);
    for (int i = 0; i < ring.NodeCount; ++i)
        ring.Nodes[i].Mark = 3;  // would hide every two-hop node
    EXPECT_FALSE(DetectBoundaries(ring, display)[0].Boundary);
}

// A centre with thousands of pairs and cycle sets: two-hop node 2001 + k is
// adjacent to neighbours k + 1 and k + 2 (the last one to 2000 and 1), so the
// sets close into one ring around the centre.
TEST(RunDriver, DenseCentreWithThousandsOfCycleSets)
{
    constexpr int neighbours = 2000;
    std::map<int, std::vector<int>> adjacency;
    for (int v = 1; v <= neighbours; ++v) {
        adjacency[0].push_back(v);
        adjacency[v].push_back(0);
    }
    for (int k = 0; k < neighbours; ++k) {
        const int t = neighbours + 1 + k;
        const int a = k + 1;
        // The last step wraps round to close the ring: k = 0 joins node 2001 to 1 and 2, and k =
        // 1999 joins node 4000 to 2000 and 1.
        const int b = k + 1 == neighbours ? 1 : k + 2;
        adjacency[t] = {std::min(a, b), std::max(a, b)};
        adjacency[a].push_back(t);
        adjacency[b].push_back(t);
    }
    for (auto& [node, list] : adjacency)
        std::sort(list.begin(), list.end());
    // One centre, 2000 neighbours and 2000 two-hop nodes make 4001 nodes, with ids 0 to 4000.
    AdjacencyNetwork net{2 * neighbours + 1, adjacency};
    RecordingDisplay display;
    const auto verdicts = DetectBoundaries(net.State(), display, KeepingStates({RunCentres, true}));
    ASSERT_EQ(verdicts.size(), 121u);
    // Each two-hop node is reached through two neighbours, so 2000 of them give 4000 pairs but
    // only 2000 sets.
    EXPECT_EQ(net.Centre(0).PairCount, 2 * neighbours);
    EXPECT_EQ(net.Centre(0).CandidateSets.size(), static_cast<std::size_t>(neighbours));
    EXPECT_EQ(verdicts[0].CycleSets.size(), static_cast<std::size_t>(neighbours));
    EXPECT_EQ(verdicts[0].Reason, VerdictReason::ClosedRing);
    EXPECT_FALSE(verdicts[0].Boundary);
    const std::vector<int> boundary = BoundaryIds(verdicts);
    // The judged centres after 0 are all its neighbours, ids 1 to 120; the other 3880 nodes are
    // beyond the limit and get no verdict.
    EXPECT_EQ(std::set<int>(boundary.begin(), boundary.end()), Range(1, 120));
}
