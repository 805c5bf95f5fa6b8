#include "score/JudgedTruth.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "truth/AlphaBoundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double Range = 18.0;
constexpr int Side = 150;

// A few hundred nodes at whole pixels of a 150 x 150 field, none inside `holes`.
std::vector<NodePosition> RandomPositions(unsigned seed, int count, const std::vector<CircularHole>& holes = {})
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(0, Side - 1);
    std::vector<NodePosition> positions;
    while (static_cast<int>(positions.size()) < count) {
        const int x = coordinate(random);
        const NodePosition p{x, coordinate(random)};
        if (std::none_of(holes.begin(), holes.end(), [&](const CircularHole& h) { return h.Contains(p); }))
            positions.push_back(p);
    }
    return positions;
}

void Open(NetworkState& network, const std::vector<NodePosition>& positions)
{
    QuietDisplay display;
    LoadNodes(network, positions, display);
    network.CommRange = Range;
    DiscoverNeighbours(network, display);
}

// Every third node from the last down, flagged on a pattern of their own:
// the labels must follow the verdicts' order and flags, not node order.
std::vector<CentreVerdict> EveryThirdBackwards(const NetworkState& network)
{
    std::vector<CentreVerdict> verdicts;
    for (int i = network.NodeCount - 1; i >= 0; i -= 3)
        verdicts.push_back({i, network.Nodes[i].Degree, {}, i % 4 == 1, VerdictReason::OpenChain});
    return verdicts;
}

bool Within(const NodePosition& a, const NodePosition& b, double range)
{
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return dx * dx + dy * dy < range * range;
}

// The distance to the nearest border, straight from its definition.
double BorderByHand(const FieldTruth& field, const NodePosition& p)
{
    double distance = std::min({p.X, field.Width - 1 - p.X, p.Y, field.Height - 1 - p.Y});
    for (const CircularHole& h : field.Holes)
        distance = std::min(distance, std::fabs(std::hypot(p.X - h.CentreX, p.Y - h.CentreY) - h.Radius));
    return distance;
}

void ExpectIdsAndFlags(const std::vector<JudgedNode>& judged, const std::vector<CentreVerdict>& verdicts)
{
    ASSERT_EQ(judged.size(), verdicts.size());
    for (std::size_t k = 0; k < judged.size(); ++k) {
        EXPECT_EQ(judged[k].Id, verdicts[k].Id) << k;
        EXPECT_EQ(judged[k].Flagged, verdicts[k].Boundary) << k;
    }
}

// How many judged nodes lie in T, in T+ only, and outside T+: a fixture must
// have all three for the labels to be tested at all.
struct Kinds {
    int Truth = 0;
    int PlusOnly = 0;
    int Outside = 0;
};

void ExpectAllThreeKinds(const std::vector<JudgedNode>& judged)
{
    Kinds kinds;
    for (const JudgedNode& node : judged) {
        kinds.Truth += node.InTruth ? 1 : 0;
        kinds.PlusOnly += !node.InTruth && node.InTruthPlus ? 1 : 0;
        kinds.Outside += !node.InTruthPlus ? 1 : 0;
    }
    EXPECT_GT(kinds.Truth, 0);
    EXPECT_GT(kinds.PlusOnly, 0);
    EXPECT_GT(kinds.Outside, 0);
}

// A network opened from the positions, every third node judged, labelled by
// `truth`, with the α-boundary of the whole network to check the labels by.
struct Labelled {
    std::vector<JudgedNode> Judged;
    std::vector<bool> Alpha;
};

Labelled OpenJudgeAndLabel(const std::vector<NodePosition>& positions, const TruthSource& truth)
{
    NetworkState network;
    Open(network, positions);
    const std::vector<CentreVerdict> verdicts = EveryThirdBackwards(network);
    Labelled labelled{LabelJudgedNodes(network, verdicts, truth), AlphaBoundary(truth.AlphaRadius).Of(positions)};
    ExpectIdsAndFlags(labelled.Judged, verdicts);
    return labelled;
}

struct RadiusCase {
    const char* Name;
    double AlphaRadius;
    unsigned Seed;
};

// The α radius apart from the range as well as equal to it: T follows the
// radius, the one-hop T+ the network's own links.
const RadiusCase RadiusCases[] = {
    {"RadiusIsTheRange", 18.0, 7},
    {"HalfPixelRadius", 17.5, 8},
    {"RadiusWiderThanTheRange", 24.0, 9},
};

class JudgedTruthTest : public testing::TestWithParam<RadiusCase> {};

}  // namespace

TEST_P(JudgedTruthTest, OneHopTruthPlusWithoutAField)
{
    const RadiusCase& c = GetParam();
    const std::vector<NodePosition> positions = RandomPositions(c.Seed, 300);
    const auto [judged, alpha] = OpenJudgeAndLabel(positions, TruthSource{c.AlphaRadius, std::nullopt});
    for (const JudgedNode& node : judged) {
        SCOPED_TRACE("node " + std::to_string(node.Id));
        const auto at = static_cast<std::size_t>(node.Id);
        EXPECT_EQ(node.InTruth, alpha[at]);
        // T, and every node with a neighbour on the α-boundary: all pairs tested.
        bool nearBoundary = alpha[at];
        for (std::size_t j = 0; j < positions.size(); ++j)
            nearBoundary = nearBoundary || (j != at && alpha[j] && Within(positions[at], positions[j], Range));
        EXPECT_EQ(node.InTruthPlus, nearBoundary);
    }
    ExpectAllThreeKinds(judged);
}

TEST_P(JudgedTruthTest, BorderBandTruthPlusWithAField)
{
    const RadiusCase& c = GetParam();
    const FieldTruth field{Side, Side, Range, {{75, 75, 25}}, c.Seed, {}};
    const std::vector<NodePosition> positions = RandomPositions(c.Seed, 300, field.Holes);
    const auto [judged, alpha] = OpenJudgeAndLabel(positions, TruthSource{c.AlphaRadius, field});
    for (const JudgedNode& node : judged) {
        SCOPED_TRACE("node " + std::to_string(node.Id));
        const auto at = static_cast<std::size_t>(node.Id);
        EXPECT_EQ(node.InTruth, alpha[at]);
        EXPECT_EQ(node.InTruthPlus, alpha[at] || BorderByHand(field, positions[at]) < field.Range);
    }
    ExpectAllThreeKinds(judged);
}

INSTANTIATE_TEST_SUITE_P(Radii, JudgedTruthTest, testing::ValuesIn(RadiusCases),
                         [](const testing::TestParamInfo<RadiusCase>& param) { return std::string(param.param.Name); });

// The same judged node gets the same labels whether it is judged alone or
// among many: the labels depend on the network, not on the other verdicts.
TEST(JudgedTruth, LabelsDoNotDependOnTheOtherVerdicts)
{
    const std::vector<NodePosition> positions = RandomPositions(11, 300);
    NetworkState network;
    Open(network, positions);
    const std::vector<CentreVerdict> verdicts = EveryThirdBackwards(network);
    const TruthSource truth{Range, std::nullopt};
    const std::vector<JudgedNode> together = LabelJudgedNodes(network, verdicts, truth);
    ASSERT_EQ(together.size(), verdicts.size());
    for (std::size_t k = 0; k < verdicts.size(); ++k) {
        const std::vector<JudgedNode> alone = LabelJudgedNodes(network, std::span(verdicts).subspan(k, 1), truth);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(alone[0].InTruth, together[k].InTruth) << verdicts[k].Id;
        EXPECT_EQ(alone[0].InTruthPlus, together[k].InTruthPlus) << verdicts[k].Id;
    }
}

TEST(JudgedTruth, NoVerdictsNoLabels)
{
    NetworkState network;
    Open(network, RandomPositions(12, 50));
    EXPECT_TRUE(LabelJudgedNodes(network, {}, TruthSource{}).empty());
}

TEST(JudgedTruth, RefusesARadiusTheExactTestCannotTake)
{
    NetworkState network;
    Open(network, RandomPositions(13, 50));
    const std::vector<CentreVerdict> verdicts = EveryThirdBackwards(network);
    EXPECT_THROW(LabelJudgedNodes(network, verdicts, TruthSource{18.3, std::nullopt}), std::invalid_argument);
}

TEST(JudgedTruth, NodePositionsInNodeOrder)
{
    const std::vector<NodePosition> positions = RandomPositions(14, 80);
    NetworkState network;
    Open(network, positions);
    EXPECT_EQ(NodePositions(network), positions);
}

namespace {

// The test of the nodes `which` alone gives their flags in the test of all.
void ExpectAtAgreesWithOf(const AlphaBoundary& alpha, const std::vector<NodePosition>& positions,
                          const std::vector<std::size_t>& which)
{
    const std::vector<bool> all = alpha.Of(positions);
    const std::vector<bool> some = alpha.At(positions, which);
    ASSERT_EQ(some.size(), which.size());
    std::size_t boundary = 0;
    for (std::size_t k = 0; k < which.size(); ++k) {
        EXPECT_EQ(some[k], all[which[k]]) << "node " << which[k];
        boundary += some[k] ? 1 : 0;
    }
    // Both kinds among the nodes asked, or the comparison is empty.
    EXPECT_GT(boundary, 0u);
    EXPECT_LT(boundary, which.size());
}

}  // namespace

// The test for a few nodes agrees with the test of all of them, in the
// order asked, with repeats, on networks that include nodes sharing a pixel.
TEST(AlphaBoundaryAt, AgreesWithTheWholeNetwork)
{
    for (const unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<NodePosition> positions = RandomPositions(seed, 400);
        for (std::size_t k = 0; k < 20; ++k)
            positions.push_back(positions[k * 7]);
        std::mt19937 random(seed + 100);
        std::vector<std::size_t> which(positions.size());
        std::iota(which.begin(), which.end(), std::size_t{0});
        std::shuffle(which.begin(), which.end(), random);
        which.resize(150);
        which.push_back(which.front());
        which.push_back(which[10]);

        for (const double radius : {18.0, 17.5}) {
            SCOPED_TRACE("radius " + std::to_string(radius));
            ExpectAtAgreesWithOf(AlphaBoundary(radius), positions, which);
        }
    }
}

// Clusters at the far corners of the int plane: the asked nodes' cells span
// a box far too large for a flag per cell, so the test of a few nodes falls
// back to searching every node, and must still agree with the whole network.
TEST(AlphaBoundaryAt, AgreesWhenTheAskedNodesAreSpreadOverThePlane)
{
    std::vector<NodePosition> positions;
    std::mt19937 random(31);
    std::uniform_int_distribution<int> offset(0, 40);
    for (const auto& [x, y] : {std::pair{-2000000000, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}})
        for (int k = 0; k < 30; ++k)
            positions.push_back({x + offset(random), y + offset(random)});
    std::vector<std::size_t> which;
    for (std::size_t k = 0; k < positions.size(); k += 4)
        which.push_back(k);
    ExpectAtAgreesWithOf(AlphaBoundary(18.0), positions, which);
}

// Two nodes at opposite corners of the int plane and a radius of 0.5: cells
// one pixel wide, so many that counting them overflowed 64 bits once and
// the test of a few nodes wrote outside its flags.
TEST(AlphaBoundaryAt, CellsAcrossTheWholePlaneDoNotOverflow)
{
    const std::vector<NodePosition> positions = {{0, -2147483647 - 1}, {2147483645, 2147483647}, {2147483645, 2147483646}};
    const std::vector<std::size_t> which = {0, 1, 2};
    for (const double radius : {0.5, 1.0, 18.0}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        const AlphaBoundary alpha(radius);
        EXPECT_EQ(alpha.At(positions, which), alpha.Of(positions));
    }
}
