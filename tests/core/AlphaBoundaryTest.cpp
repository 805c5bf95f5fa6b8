#include "truth/AlphaBoundary.h"

#include "network/NeighbourLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct ArcCase {
    std::string Name;
    double Radius;
    std::vector<NodePosition> Nodes;  // node 0 is the one judged
    bool Boundary;
};

// Node 0 at the origin; the others placed to make one edge of the arc test.
// With ρ = 17.5, nodes at (21, 0) and (0, 28) cover open arcs of half-widths
// acos(0.6) and acos(0.8), which sum to exactly 90°: the arcs meet end to end
// at the direction (0.6, 0.8). (-20, 0) and (0, -27) cover the rest with overlaps.
const std::vector<NodePosition> Touching{{0, 0}, {21, 0}, {0, 28}, {-20, 0}, {0, -27}};

std::vector<NodePosition> With(std::vector<NodePosition> nodes, NodePosition extra)
{
    nodes.push_back(extra);
    return nodes;
}

const ArcCase ArcCases[] = {
    {"LoneNode", 18, {{5, 5}}, true},
    {"RingedClosely", 18, {{0, 0}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}, {7, 7}, {7, -7}, {-7, 7}, {-7, -7}}, false},
    {"HalfPlaneOfNeighbours", 18, {{0, 0}, {5, -10}, {5, 0}, {5, 10}, {10, -5}, {10, 5}, {1, 17}, {1, -17}}, true},
    {"TwinAloneIsNoCover", 18, {{3, 3}, {3, 3}}, true},
    {"TwinInsideARing", 18, {{0, 0}, {0, 0}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}, {7, 7}, {7, -7}, {-7, 7}, {-7, -7}}, false},
    {"TangentArcsLeaveTheTouchingDirectionFree", 17.5, Touching, true},
    {"OverlappingArcsCloseIt", 17.5, {{0, 0}, {21, 0}, {0, 27}, {-20, 0}, {0, -27}}, false},
    {"NodeExactlyTwoRadiiAwayCoversNothing", 17.5, With(Touching, {21, 28}), true},
    {"NodeJustInsideTwoRadiiClosesTheGap", 17.5, With(Touching, {20, 27}), false},
    {"OnlyNodesAtTwoRadii", 18, {{0, 0}, {36, 0}, {-36, 0}, {0, 36}, {0, -36}}, true},
};

class AlphaBoundaryArcTest : public ::testing::TestWithParam<ArcCase> {};

}  // namespace

// Every node tried first, node 0 itself and its twins among them: the
// edges of the arc test hold as they do without a first try.
TEST_P(AlphaBoundaryArcTest, DecidesNodeZero)
{
    const ArcCase& c = GetParam();
    const AlphaBoundary alpha(c.Radius);
    EXPECT_EQ(alpha.Of(c.Nodes).at(0), c.Boundary);
    std::vector<int> everyNode(c.Nodes.size());
    std::iota(everyNode.begin(), everyNode.end(), 0);
    EXPECT_EQ(alpha.Of(c.Nodes, [&](std::size_t) { return std::span<const int>(everyNode); }).at(0), c.Boundary);
}

INSTANTIATE_TEST_SUITE_P(Arcs, AlphaBoundaryArcTest, ::testing::ValuesIn(ArcCases),
                         [](const ::testing::TestParamInfo<ArcCase>& tested) { return tested.param.Name; });

// A node tried first from across the plane has an offset whose square does
// not fit in 64 bits (which UndefinedBehaviorSanitizer tells): it must be
// dropped before it is squared, leaving the ring of close nodes to decide.
TEST(AlphaBoundary, DropsFarNodesTriedFirstBeforeSquaringThem)
{
    const std::vector<NodePosition> nodes{{0, 0},         {10, 0},       {-10, 0},      {0, 10},
                                          {0, -10},       {7, 7},        {7, -7},       {-7, 7},
                                          {-7, -7},       {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN},
                                          {INT32_MAX, 0}};
    std::vector<int> everyNode(nodes.size());
    std::iota(everyNode.begin(), everyNode.end(), 0);
    const AlphaBoundary alpha(18);
    EXPECT_EQ(alpha.Of(nodes, [&](std::size_t) { return std::span<const int>(everyNode); }), alpha.Of(nodes));
    EXPECT_FALSE(alpha.Of(nodes).at(0));
}

TEST(AlphaBoundary, RefusesARadiusItCannotTestExactly)
{
    for (const double radius : {0.0, -18.0, 18.3, 1e6, std::nan("")})
        EXPECT_THROW(AlphaBoundary{radius}, std::invalid_argument) << radius;
    EXPECT_NO_THROW(AlphaBoundary{17.5});
}

namespace {

// The other nodes closer than 2ρ to node i, found by testing all of them:
// no other can come closer than ρ to a point of i's circle.
std::vector<NodePosition> Near(const std::vector<NodePosition>& nodes, std::size_t i, double radius)
{
    std::vector<NodePosition> near;
    for (std::size_t j = 0; j < nodes.size(); ++j)
        if (j != i && std::hypot(nodes[j].X - nodes[i].X, nodes[j].Y - nodes[i].Y) < 2 * radius)
            near.push_back(nodes[j]);
    return near;
}

// The distance from the point at angle θ on the circle of radius ρ around
// `centre` to the nearest of `near` (infinite when there is none).
double Clearance(NodePosition centre, const std::vector<NodePosition>& near, double radius, double theta)
{
    const double cx = centre.X + radius * std::cos(theta);
    const double cy = centre.Y + radius * std::sin(theta);
    double nearest = INFINITY;
    for (const NodePosition& q : near)
        nearest = std::min(nearest, std::hypot(q.X - cx, q.Y - cy));
    return nearest;
}

}  // namespace

// Dense sampling of empty disks agrees with the exact test: a sampled
// direction that is clearly free makes a boundary node, and an interior node
// has no sampled direction that is free. Gaps narrower than the sampling
// step may be found by the exact test alone, and must be rare.
TEST(AlphaBoundary, AgreesWithDenseSamplingOfEmptyDisks)
{
    constexpr double radius = 18;
    constexpr int directions = 3600;
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> coordinate(0, 159);
    std::size_t judged = 0;
    std::size_t boundary = 0;
    std::size_t foundByExactAlone = 0;
    for (int network = 0; network < 3; ++network) {
        std::vector<NodePosition> nodes(300);
        for (NodePosition& p : nodes)
            p = {coordinate(random), coordinate(random)};
        const std::vector<bool> exact = AlphaBoundary(radius).Of(nodes);
        for (std::size_t i = 0; i < nodes.size(); ++i, ++judged) {
            const std::vector<NodePosition> near = Near(nodes, i, radius);
            double widest = 0;
            for (int k = 0; k < directions; ++k)
                widest = std::max(widest, Clearance(nodes[i], near, radius, 2 * std::numbers::pi * k / directions));
            boundary += exact[i] ? 1 : 0;
            if (widest >= radius + 1e-6)
                EXPECT_TRUE(exact[i]) << "network " << network << ", node " << i << ": a sampled direction is free";
            else if (widest < radius - 1e-6)
                foundByExactAlone += exact[i] ? 1 : 0;
        }
    }
    EXPECT_LT(foundByExactAlone * 100, judged) << foundByExactAlone << " of " << judged;
    // Networks of this density have both kinds in number.
    EXPECT_GT(boundary * 10, judged);
    EXPECT_GT((judged - boundary) * 10, judged);
}

namespace {

// The α-boundary by angles, as an independent reference: each node q closer
// than 2ρ covers the open arc of directions within acos(|q| / 2ρ) of its own,
// and p is a boundary node when the arcs leave a gap. Returns the decision and
// how far from the edge it was (the widest gap, or the least overlap, in
// radians), so that only clear cases are compared.
struct AngleDecision {
    bool Boundary;
    double Margin;
};

AngleDecision ByAngles(const std::vector<NodePosition>& nodes, std::size_t i, double radius)
{
    struct Arc {
        long double From;
        long double To;
    };
    const long double turn = 2 * std::numbers::pi_v<long double>;
    std::vector<Arc> arcs;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        const long double dx = nodes[j].X - nodes[i].X;
        const long double dy = nodes[j].Y - nodes[i].Y;
        const long double d = std::hypot(dx, dy);
        if (j == i || d == 0 || d >= 2 * radius)
            continue;
        const long double half = std::acos(d / (2 * radius));
        // Every arc starts in [0, 2π); one that runs past 2π covers the start of the turn too.
        const long double from = std::fmod(std::atan2(dy, dx) - half + 2 * turn, turn);
        arcs.push_back({from, from + 2 * half});
        arcs.push_back({from - turn, from + 2 * half - turn});
    }
    std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.From < b.From; });
    // Cover the points 0 to 2π: `reached` is the first not yet shown covered.
    long double reached = 0;
    long double tightest = INFINITY;  // the least overlap of an arc that carried the cover on
    std::size_t next = 0;
    while (reached <= turn) {
        long double farthest = -INFINITY;
        long double farthestFrom = 0;
        for (; next < arcs.size() && arcs[next].From < reached; ++next)
            if (arcs[next].To > farthest) {
                farthest = arcs[next].To;
                farthestFrom = arcs[next].From;
            }
        if (farthest <= reached) {
            const long double gapEnd = next < arcs.size() ? arcs[next].From : turn;
            return {true, static_cast<double>(std::min<long double>(gapEnd - std::max(farthest, reached - 1), 1))};
        }
        tightest = std::min(tightest, reached - farthestFrom);
        reached = farthest;
    }
    return {false, static_cast<double>(std::min(tightest, reached - turn))};
}

struct DensityCase {
    std::string Name;
    int Nodes;
    int Side;
    double Radius;
};

class AlphaBoundaryAngles : public ::testing::TestWithParam<DensityCase> {};

// What a whole-network test may be given to try first: the links at the
// radius (the usual case), links reaching past 2ρ, a few ids drawn at random
// for each node (itself, repeats and far nodes among them), and nothing.
void ExpectTheSameWhateverIsTriedFirst(const AlphaBoundary& alpha, const std::vector<NodePosition>& nodes, double radius,
                                       const std::vector<bool>& whole)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyNode(0, static_cast<int>(nodes.size()) - 1);
    NeighbourLists drawn;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (int k = 0; k < 12; ++k)
            drawn.Ids.push_back(k == 0 ? static_cast<int>(i) : anyNode(random));
        drawn.Offsets.push_back(drawn.Ids.size());
    }
    const struct {
        const char* Name;
        NeighbourLists Lists;
    } tries[] = {
        {"links at the radius", FindNeighbourLists(nodes, radius)},
        {"links past twice the radius", FindNeighbourLists(nodes, 2.5 * radius)},
        {"ids drawn at random", drawn},
        {"nothing", NeighbourLists{std::vector<std::size_t>(nodes.size() + 1, 0), {}}},
    };
    for (const auto& tried : tries)
        EXPECT_EQ(alpha.Of(nodes, [&](std::size_t i) { return tried.Lists.Of(i); }), whole) << tried.Name;
}

}  // namespace

// The exact test, for the whole network and for nodes asked one by one,
// agrees with the arcs by angles wherever those are clear by a millionth of a
// radian: sparse networks where the closest nodes rarely settle a node, and
// dense ones where they nearly always do.
TEST_P(AlphaBoundaryAngles, AgreesWithTheArcsByAngles)
{
    const DensityCase& c = GetParam();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, c.Side - 1);
    std::vector<NodePosition> nodes(static_cast<std::size_t>(c.Nodes));
    for (NodePosition& p : nodes)
        p = {coordinate(random), coordinate(random)};
    const AlphaBoundary alpha(c.Radius);
    const std::vector<bool> whole = alpha.Of(nodes);
    std::vector<std::size_t> every(nodes.size());
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = i;
    EXPECT_EQ(alpha.At(nodes, every), whole);
    ExpectTheSameWhateverIsTriedFirst(alpha, nodes, c.Radius, whole);
    std::size_t compared = 0;
    std::size_t boundary = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const AngleDecision reference = ByAngles(nodes, i, c.Radius);
        if (reference.Margin < 1e-6)
            continue;
        ++compared;
        boundary += reference.Boundary ? 1 : 0;
        EXPECT_EQ(whole[i], reference.Boundary) << "node " << i << " at (" << nodes[i].X << ", " << nodes[i].Y << ")";
    }
    EXPECT_GT(compared * 100, nodes.size() * 99);
    EXPECT_GT(boundary, 0u);
    EXPECT_LT(boundary, compared);
}

INSTANTIATE_TEST_SUITE_P(Densities, AlphaBoundaryAngles,
                         ::testing::Values(DensityCase{"Sparse", 400, 400, 18}, DensityCase{"Sample", 1500, 400, 18},
                                           DensityCase{"Dense", 3000, 300, 17.5},
                                           DensityCase{"Crowded", 3000, 120, 18}),
                         [](const ::testing::TestParamInfo<DensityCase>& tested) { return tested.param.Name; });
