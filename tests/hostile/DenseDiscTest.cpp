// Dense discs: a centre reaches hundreds of two-hop nodes through thousands of
// links, far beyond the hundred pairs a centre's table was once meant to hold.
// The run must finish with a selection and verdicts that the neighbour
// relation alone bears out, and a second run must decide the same.
#include "HostileNetworks.h"
#include "support/RecordingDisplay.h"
#include "RunReference.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/NetworkState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct DiscCase {
    const char* Name;
    std::vector<NodePosition> Nodes;
    // What centre 0 must at least see for the case to be as hostile as meant.
    std::size_t MinPairs;
    std::size_t MinCandidates;

    friend void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.Name; }
};

const DiscCase DiscCases[] = {
    {"SixHundredWithinThirtyPixels", DenseDisc(600, 30, {250, 250}, 11), 5000, 200},
    {"SevenHundredWithinTwentyFivePixels", DenseDisc(700, 25, {250, 250}, 12), 5000, 100},
    {"EightHundredOnSixtyPoints", CrowdedDisc(800, 60, 30, {250, 250}, 13), 2000, 20},
    {"FourHundredOnTheCanvasEdge", DenseDisc(400, 30, {0, 0}, 14), 1000, 50},
};

class DenseDiscTest : public ::testing::TestWithParam<DiscCase> {};

std::size_t PairsOf(const TwoHopGroups& groups)
{
    std::size_t pairs = 0;
    for (const auto& [node, via] : groups)
        pairs += via.size();
    return pairs;
}

std::size_t CandidatesOf(const TwoHopGroups& groups)
{
    std::size_t candidates = 0;
    for (const auto& [node, via] : groups)
        candidates += via.size() >= 2 ? 1 : 0;
    return candidates;
}

TEST_P(DenseDiscTest, RunRecordsEveryPairAndSelectsAsTheNeighboursImply)
{
    const DiscCase& c = GetParam();
    NetworkState network;
    RecordingDisplay display("");
    LoadNodes(network, c.Nodes, display);
    DiscoverNeighbours(network, display);
    const std::vector<std::vector<int>> neighbours = ExactNeighbours(c.Nodes);
    const std::vector<TwoHopGroups> groups = ReferenceGroups(neighbours, RunCentres);
    ASSERT_GE(PairsOf(groups[0]), c.MinPairs);
    ASSERT_GE(CandidatesOf(groups[0]), c.MinCandidates);

    const std::size_t drawnBefore = display.Ellipses().size();
    RunOptions keeping{RunCentres, true};
    keeping.KeepCentreStates = true;
    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, keeping);

    // Every link of centre 0 to an unclaimed node was recorded and grouped.
    EXPECT_EQ(static_cast<std::size_t>(network.Centre(0).PairCount), PairsOf(groups[0]));
    EXPECT_EQ(network.Centre(0).PairList.size(), PairsOf(groups[0]));
    EXPECT_EQ(network.Centre(0).CandidateSets.size(), CandidatesOf(groups[0]));
    ExpectRunConsistent(neighbours, groups, verdicts);
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(RunCentres));
    // The cycle search ran on the big selections: centre 0 has dozens of sets.
    EXPECT_GE(verdicts[0].CycleSets.size(), 4u);

    ASSERT_EQ(display.MemoLines().size(), 1u + RunCentres);
    EXPECT_EQ(display.MemoLines().back(), "Click Point 120");

    // The red marks are the boundary centres', in id order, over each one.
    const std::vector<int> boundary = BoundaryIds(verdicts);
    const std::vector<RecordedEllipse> ellipses = display.Ellipses();
    ASSERT_EQ(ellipses.size(), drawnBefore + boundary.size());
    for (std::size_t k = 0; k < boundary.size(); ++k) {
        const RecordedEllipse& mark = ellipses[drawnBefore + k];
        const NodePosition& at = c.Nodes[static_cast<std::size_t>(boundary[k])];
        EXPECT_EQ(mark.Pen, PenColour::Red);
        EXPECT_EQ(mark.X1, std::int64_t{at.X} + 2);
        EXPECT_EQ(mark.Y2, std::int64_t{at.Y} - 2);
    }

    // A second run starts from the state loading left and decides alike.
    const std::vector<CentreVerdict> again = DetectBoundaries(network, display, RunOptions{RunCentres, true});
    ASSERT_EQ(again.size(), verdicts.size());
    for (std::size_t k = 0; k < verdicts.size(); ++k) {
        EXPECT_EQ(again[k].Reason, verdicts[k].Reason) << "centre " << k;
        EXPECT_EQ(again[k].CycleSets.size(), verdicts[k].CycleSets.size()) << "centre " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, DenseDiscTest, ::testing::ValuesIn(DiscCases),
                         [](const ::testing::TestParamInfo<DiscCase>& tested) { return std::string(tested.param.Name); });

}  // namespace
