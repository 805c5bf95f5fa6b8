// Nodes at the ends of the 32-bit range: differences and squares that do not
// fit 32 bits (INT_MAX - INT_MIN wraps to -1 there), bounding boxes that span
// the whole plane, and drawing corners X + 2 beyond INT_MAX.
#include "HostileNetworks.h"
#include "support/RecordingDisplay.h"
#include "RunReference.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/NetworkState.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct LimitCase {
    const char* Name;
    std::vector<NodePosition> Nodes;

    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }
};

const LimitCase LimitCases[] = {
    {"FourCornersOfThePlane", NearLimits(2000, 40, 21)},
    {"DiscAtTheMaximumCorner", DenseDisc(600, 30, {INT_MAX - 30, INT_MAX - 30}, 22)},
    {"DiscAtTheMinimumCorner", DenseDisc(600, 30, {INT_MIN + 30, INT_MIN + 30}, 23)},
    {"DiscOnTheMaximumEdge", DenseDisc(600, 30, {250, INT_MAX - 30}, 24)},
    {"DiscOnTheMinimumEdge", DenseDisc(600, 30, {INT_MIN + 30, 250}, 25)},
};

class CoordinateLimitsTest : public ::testing::TestWithParam<LimitCase> {};

std::vector<int> NeighbourIds(const Node_Attribute& node)
{
    std::vector<int> ids;
    for (int k = 0; k < node.Degree; ++k)
        ids.push_back(node.Neighbours[k]);
    return ids;
}

TEST_P(CoordinateLimitsTest, NeighboursAreExactAndDrawingCornersDoNotWrap)
{
    const LimitCase& c = GetParam();
    NetworkState network;
    RecordingDisplay display("");
    LoadNodes(network, c.Nodes, display);
    DiscoverNeighbours(network, display);

    const std::vector<std::vector<int>> neighbours = ExactNeighbours(c.Nodes);
    std::size_t links = 0;
    for (std::size_t i = 0; i < c.Nodes.size(); ++i) {
        ASSERT_EQ(NeighbourIds(network.Nodes[i]), neighbours[i])
            << "node " << i << " at (" << c.Nodes[i].X << ", " << c.Nodes[i].Y << ")";
        links += neighbours[i].size();
    }
    EXPECT_EQ(network.DegreeSum, static_cast<double>(links));

    ASSERT_EQ(display.Ellipses().size(), c.Nodes.size());
    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, RunOptions{RunCentres, true});
    ExpectRunConsistent(neighbours, ReferenceGroups(neighbours, RunCentres), verdicts);

    // Node discs first, then the marks of the boundary centres in id order.
    std::vector<NodePosition> drawnAt = c.Nodes;
    for (const CentreVerdict& verdict : verdicts)
        if (verdict.Boundary)
            drawnAt.push_back(c.Nodes[static_cast<std::size_t>(verdict.Id)]);
    const std::vector<RecordedEllipse> ellipses = display.Ellipses();
    ASSERT_EQ(ellipses.size(), drawnAt.size());
    for (std::size_t k = 0; k < drawnAt.size(); ++k) {
        const RecordedEllipse& e = ellipses[k];
        const NodePosition at = drawnAt[k];
        ASSERT_EQ(e.X1, std::int64_t{at.X} + 2) << "ellipse " << k;
        ASSERT_EQ(e.Y1, std::int64_t{at.Y} + 2) << "ellipse " << k;
        ASSERT_EQ(e.X2, std::int64_t{at.X} - 2) << "ellipse " << k;
        ASSERT_EQ(e.Y2, std::int64_t{at.Y} - 2) << "ellipse " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, CoordinateLimitsTest, ::testing::ValuesIn(LimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& tested) { return std::string(tested.param.Name); });

// Pairs whose difference wraps to a few pixels in 32 bits lie a whole plane
// apart: a small fixture for the fault that the corner cases above hide in
// thousands of nodes.
TEST(CoordinateLimits, WrappingDifferencesAreNotNeighbours)
{
    const std::vector<NodePosition> nodes{{INT_MAX, 0}, {INT_MIN, 0}, {INT_MIN + 5, 7}, {INT_MAX - 3, 7},
                                          {0, INT_MAX}, {0, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    NetworkState network;
    RecordingDisplay display("");
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);
    // Only the nodes a few pixels apart on one side of the plane are
    // neighbours: 0 and 3 (3, 7 apart), 1 and 2 (5, 7 apart).
    const std::vector<std::vector<int>> expected{{3}, {2}, {1}, {0}, {}, {}, {}, {}};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(NeighbourIds(network.Nodes[i]), expected[i]) << "node " << i;
}

}  // namespace
