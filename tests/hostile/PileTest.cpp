// Hundreds of nodes at one position: every node is every other's neighbour,
// so the first centre claims the whole network and no centre finds a node two
// hops away. Each of the 121 centres still scans all n (n - 1) links, so the
// piles of thousands run in scripts/hostile.py.
#include "HostileNetworks.h"
#include "support/RecordingDisplay.h"
#include "network/DegreeText.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/NetworkState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

namespace {

struct PileCase {
    const char* Name;
    int Count;
    NodePosition At;

    friend void PrintTo(const PileCase& c, std::ostream* os) { *os << c.Name; }
};

const PileCase PileCases[] = {
    {"SixHundredOnTheCanvas", 600, {100, 100}},
    {"SixHundredAtTheMinimumCorner", 600, {INT_MIN, INT_MIN}},
    {"SixHundredAtTheMaximumCorner", 600, {INT_MAX, INT_MAX}},
    {"FiftyFewerThanTheCentres", 50, {499, 0}},
};

class PileTest : public ::testing::TestWithParam<PileCase> {};

RecordedEllipse MarkAt(NodePosition at, PenColour pen, BrushStyle brush)
{
    return {pen, brush, std::int64_t{at.X} + 2, std::int64_t{at.Y} + 2, std::int64_t{at.X} - 2, std::int64_t{at.Y} - 2};
}

void ExpectSameMark(const RecordedEllipse& got, const RecordedEllipse& want)
{
    EXPECT_EQ(got.Pen, want.Pen);
    EXPECT_EQ(got.Brush, want.Brush);
    EXPECT_EQ(got.X1, want.X1);
    EXPECT_EQ(got.Y1, want.Y1);
    EXPECT_EQ(got.X2, want.X2);
    EXPECT_EQ(got.Y2, want.Y2);
}

TEST_P(PileTest, EveryNodeNeighboursAllOthersAndEveryCentreIsABoundaryNode)
{
    const PileCase& c = GetParam();
    const auto n = static_cast<std::size_t>(c.Count);
    NetworkState network;
    RecordingDisplay display("");
    LoadNodes(network, Pile(c.Count, c.At), display);
    DiscoverNeighbours(network, display);

    ASSERT_EQ(network.NeighbourLinks(), n * (n - 1));
    for (int i = 0; i < c.Count; ++i) {
        const Node_Attribute& node = network.Nodes[i];
        ASSERT_EQ(node.Degree, c.Count - 1) << "node " << i;
        EXPECT_EQ(node.Mark, -1);
        // All the others, ascending: below i, then above it.
        for (int k = 0; k < node.Degree; ++k)
            ASSERT_EQ(node.Neighbours[k], k < i ? k : k + 1) << "node " << i << ", neighbour " << k;
    }
    EXPECT_EQ(network.DegreeSum, static_cast<double>(n * (n - 1)));
    const std::string average = std::string(AverageDegreeLabel) + std::to_string(c.Count - 1);
    ASSERT_EQ(display.MemoLines(), std::vector<std::string>{average});
    EXPECT_EQ(display.Caption(), " " + average);

    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, RunOptions{RunCentres, true});
    const int centres = std::min(c.Count, RunCentres);
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(centres));
    for (const CentreVerdict& verdict : verdicts) {
        EXPECT_TRUE(verdict.Boundary) << "centre " << verdict.Id;
        EXPECT_EQ(verdict.Reason, VerdictReason::NoCycleSets) << "centre " << verdict.Id;
    }

    const std::vector<std::string> memo = display.MemoLines();
    ASSERT_EQ(memo.size(), 1u + static_cast<std::size_t>(centres));
    for (int i = 0; i < centres; ++i)
        EXPECT_EQ(memo[1 + static_cast<std::size_t>(i)], "Click Point " + std::to_string(i));

    // One black disc per node, then one red hatched mark per centre, all at
    // the pile's position with the corners formed in 64 bits.
    const std::vector<RecordedEllipse> ellipses = display.Ellipses();
    ASSERT_EQ(ellipses.size(), n + static_cast<std::size_t>(centres));
    for (std::size_t k = 0; k < ellipses.size(); ++k) {
        SCOPED_TRACE("ellipse " + std::to_string(k));
        ExpectSameMark(ellipses[k], k < n ? MarkAt(c.At, PenColour::Black, BrushStyle::Solid)
                                                   : MarkAt(c.At, PenColour::Red, BrushStyle::BDiagonal));
    }

    // Each centre claims every node again, so the last one's index stays on all.
    for (int i = 0; i < c.Count; ++i)
        ASSERT_EQ(network.Nodes[i].Mark, centres - 1) << "node " << i;
}

INSTANTIATE_TEST_SUITE_P(Hostile, PileTest, ::testing::ValuesIn(PileCases),
                         [](const ::testing::TestParamInfo<PileCase>& tested) { return std::string(tested.param.Name); });

}  // namespace
