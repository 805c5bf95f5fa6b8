// Networks placed in a scene by its deployment: every node where the scene
// lets one be, each rule's statistics, and the same bytes for a seed.
#include "generate/ExactLogarithm.h"
#include "generate/GaussianPair.h"
#include "generate/GenerateError.h"
#include "generate/NetworkGenerator.h"
#include "generate/SceneGenerator.h"
#include "generate/Xoshiro256StarStar.h"
#include "scene/Scene.h"
#include "support/NodeFileText.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two node files that differ anywhere almost surely give different digests, so one short string
// stands for a whole network in the recorded cases.
std::string HexDigest(const std::string& text)
{
    // Sixteen hex digits for the 64-bit hash and one byte for the terminating null.
    char hex[17];
    // The zero padding keeps leading zeros, so the text has 16 digits for every hash and compares
    // directly with a recorded one. The cast gives the argument the exact type that PRIx64
    // expects.
    std::snprintf(hex, sizeof hex, "%016" PRIx64, static_cast<std::uint64_t>(XXH3_64bits(text.data(), text.size())));
    return hex;
}

Deployment Uniform() { return {}; }

// The spacing is in pixels and the jitter is a fraction of it: Grid(10.0, 0.4) may move a node up
// to 4 pixels along each axis before rounding.
Deployment Grid(double spacing, double jitter)
{
    Deployment d;
    d.Rule = Deployment::Kind::Grid;
    d.Spacing = spacing;
    d.Jitter = jitter;
    return d;
}

// The total number of nodes is not part of the rule; it is passed to GenerateInScene and shared
// out among the k clusters. Sigma is in pixels.
Deployment Clusters(int k, double sigma)
{
    Deployment d;
    d.Rule = Deployment::Kind::Clusters;
    d.Clusters = k;
    d.Sigma = sigma;
    return d;
}

// The ratio is the density at the right edge over that at the left: 4 means four times as dense on
// the right, 1 is flat, and below 1 the density falls.
Deployment Gradient(double ratio)
{
    Deployment d;
    d.Rule = Deployment::Kind::Gradient;
    d.Ratio = ratio;
    return d;
}

// Leaves outline, obstacles and mask unset, so the bounds of the rectangle are the sole limit on
// where a node may lie.
Scene PlainScene(int width, int height, Deployment placement)
{
    Scene scene;
    scene.Width = width;
    scene.Height = height;
    scene.Placement = placement;
    return scene;
}

// A field shaped like a C, two round holes, a concave arrow-headed polygon
// and a black block of the mask: every kind of place a node must not go.
Scene ConcaveScene(Deployment placement)
{
    Scene scene = PlainScene(400, 300, placement);
    // The C opens to the right: the strip from x = 150 to 390 between y = 120 and 180 is cut out
    // of it. A check against the outline's bounding box alone would wrongly accept (300, 150).
    scene.Outline = {{10, 10}, {390, 10}, {390, 120}, {150, 120}, {150, 180}, {390, 180}, {390, 290}, {10, 290}};
    // The polygon's right side is dented in to (90, 230), so (110, 230) lies within its bounding
    // box and yet is free. The circles lie clear of the outline, one near the top left and one in
    // the lower arm.
    scene.Obstacles = {CircularHole{80, 60, 25}, CircularHole{300, 240, 30},
                       PolygonShape{{{60, 200}, {120, 200}, {90, 230}, {120, 260}, {60, 260}}}};
    auto mask = std::make_shared<SceneMask>();
    mask->Width = 400;
    mask->Height = 300;
    // One entry per pixel, row by row, with 0 for a free pixel. The size must be width times
    // height, as WhyNotAllowed indexes it by y * width + x.
    mask->Black.assign(400u * 300u, 0);
    // Blackens x from 200 to 239 and y from 30 to 69, inside the upper arm of the C, where no
    // other shape would forbid a node.
    for (int y = 30; y < 70; ++y)
        for (int x = 200; x < 240; ++x)
            mask->Black[static_cast<std::size_t>(y) * 400u + static_cast<std::size_t>(x)] = 1;
    scene.Mask = mask;
    return scene;
}

// The room, worked out here another way than the scene library does: a
// winding number for the inside and a cross product for the edges.
long long Cross(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    // Zero means that the three points are on one line; otherwise the sign tells the side of a-b
    // on which p lies. Widening the first operand of each difference keeps the differences and
    // their products in 64 bits. For a = (0, 0), b = (10, 0), p = (3, 4) it gives 10 * 4 - 3 * 0 =
    // 40.
    return (static_cast<long long>(b.X) - a.X) * (static_cast<long long>(p.Y) - a.Y) -
           (static_cast<long long>(p.X) - a.X) * (static_cast<long long>(b.Y) - a.Y);
}

bool OnSegment(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    // A zero cross product places p on the endless line through a and b; the box test then cuts
    // that line down to the segment, ends included. If a equals b the product is zero for any p,
    // and the box holds just that one point.
    return Cross(a, b, p) == 0 && p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) &&
           p.Y >= std::min(a.Y, b.Y) && p.Y <= std::max(a.Y, b.Y);
}

// Sums the signed crossings of a ray from p towards larger x. Any nonzero sum is inside, so the
// vertices may run in either direction. With no vertices the loop does not run and the answer is
// false.
bool InOrOnPolygon(const std::vector<NodePosition>& vertices, const NodePosition& p)
{
    int winding = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const NodePosition& a = vertices[i];
        // The modulo joins the last vertex back to the first, so the list need not repeat its
        // start.
        const NodePosition& b = vertices[(i + 1) % vertices.size()];
        // The boundary is settled before any counting, because the crossing rule below would take
        // some boundary points as inside and others as outside.
        if (OnSegment(a, b, p))
            return true;
        // Each edge owns its end with the smaller y but not the other, so a ray through a vertex
        // is not counted twice where two edges meet, and horizontal edges count for nothing. In
        // the square (0, 0), (10, 0), (10, 10), (0, 10) with p = (5, 5), the side x = 10 adds 1,
        // the side x = 0 fails the sign test, and the sum is 1.
        if (a.Y <= p.Y && b.Y > p.Y && Cross(a, b, p) > 0)
            ++winding;
        else if (a.Y > p.Y && b.Y <= p.Y && Cross(a, b, p) < 0)
            --winding;
    }
    return winding != 0;
}

bool InOrOnCircle(const CircularHole& hole, const NodePosition& p)
{
    const long long dx = p.X - hole.CentreX;
    const long long dy = p.Y - hole.CentreY;
    // Compares squares, which keeps the test in whole numbers and includes the rim: for the circle
    // at (80, 60) with radius 25, the point (105, 60) gives 625 <= 625 and counts as in.
    return dx * dx + dy * dy <= static_cast<long long>(hole.Radius) * hole.Radius;
}

// An empty string means that the node may be there; otherwise the text names the first rule broken
// and ends up in the failure message. A node may lie on the outline, but not on the border of an
// obstacle.
std::string WhyNotAllowed(const Scene& scene, const NodePosition& p)
{
    // Must come first: the mask lookup at the end uses p as an array index and relies on it being
    // within the field.
    if (p.X < 0 || p.Y < 0 || p.X >= scene.Width || p.Y >= scene.Height)
        return "outside the field";
    // An empty outline stands for the whole rectangle. Without this check InOrOnPolygon would
    // answer false for it and refuse every point.
    if (!scene.Outline.empty() && !InOrOnPolygon(scene.Outline, p))
        return "outside the outline";
    for (const Obstacle& obstacle : scene.Obstacles) {
        // get_if yields null when the obstacle holds the other shape, so for each obstacle just
        // one of the two tests can apply.
        if (const auto* circle = std::get_if<CircularHole>(&obstacle); circle && InOrOnCircle(*circle, p))
            return "in a circle";
        if (const auto* polygon = std::get_if<PolygonShape>(&obstacle);
            polygon && InOrOnPolygon(polygon->Vertices, p))
            return "in a polygon";
    }
    if (scene.Mask && scene.Mask->Black[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(scene.Mask->Width) +
                                        static_cast<std::size_t>(p.X)] != 0)
        return "on a black pixel";
    return {};
}

struct DeploymentCase {
    std::string Name;
    Deployment Placement;
    // Stays 0 for the grid cases, where the spacing and the room decide how many nodes there are.
    int Nodes = 0;
    // XXH3 of the node file placed in the concave scene with seed 7.
    std::string ConcaveDigest;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const DeploymentCase& c, std::ostream* os) { *os << c.Name; }

class EachDeployment : public testing::TestWithParam<DeploymentCase> {};

TEST_P(EachDeployment, PlacesNoNodeWhereTheSceneForbidsIt)
{
    // The concave scene tests outline, obstacles and mask together; the plain one leaves the
    // field's bounds as the sole limit, so an overshoot past the right or bottom edge shows there.
    for (const Scene& scene : {ConcaveScene(GetParam().Placement), PlainScene(400, 300, GetParam().Placement)}) {
        const std::vector<NodePosition> nodes = GenerateInScene(scene, GetParam().Nodes, 3).Nodes;
        // Without this an empty network would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(nodes.empty());
        for (const NodePosition& node : nodes) {
            const std::string why = WhyNotAllowed(scene, node);
            EXPECT_TRUE(why.empty()) << "(" << node.X << ", " << node.Y << ") " << why;
        }
    }
}

// Recorded once from this generator. A change to any of them means that a
// seed now means another network: every scene's saved seeds would no longer
// give the networks studied with them.
TEST_P(EachDeployment, KeepsTheRecordedBytesOfItsSeed)
{
    const GeneratedNetwork network = GenerateInScene(ConcaveScene(GetParam().Placement), GetParam().Nodes, 7);
    // The scene's circles stay in the scene: although it has two, none is handed back as a hole of
    // the network.
    EXPECT_TRUE(network.Holes.empty());
    // The hash is taken over the text from NodeFileText, so a change in how nodes are written
    // alters the digest just as a change in their positions does.
    EXPECT_EQ(HexDigest(NodeFileText(network.Nodes)), GetParam().ConcaveDigest);
}

TEST_P(EachDeployment, GivesAnotherNetworkForAnotherSeed)
{
    const Deployment& placement = GetParam().Placement;
    const Scene scene = ConcaveScene(placement);
    const std::vector<NodePosition> first = GenerateInScene(scene, GetParam().Nodes, 7).Nodes;
    const std::vector<NodePosition> second = GenerateInScene(scene, GetParam().Nodes, 8).Nodes;
    // A lattice without jitter draws nothing that lands anywhere: the seed cannot move it.
    if (placement.Rule == Deployment::Kind::Grid && placement.Jitter == 0.0)
        EXPECT_EQ(first, second);
    else
        EXPECT_NE(first, second);
}

// Each digest belongs to its rule's parameters, its node count, ConcaveScene and seed 7 together;
// changing any of these calls for a new recording. Every deployment added here also runs through
// all three tests above.
INSTANTIATE_TEST_SUITE_P(
    SceneGenerator, EachDeployment,
    testing::Values(DeploymentCase{"Uniform", Uniform(), 3000, "fce9033c8d801f3b"},
                    DeploymentCase{"Grid", Grid(9.0, 0.3), 0, "77c36cefb2821cfd"},
                    DeploymentCase{"GridWithoutJitter", Grid(12.5, 0.0), 0, "d11ee9bb81dc40c3"},
                    DeploymentCase{"Clusters", Clusters(5, 20.0), 3000, "9836c541040f23d8"},
                    DeploymentCase{"Gradient", Gradient(4.0), 3000, "b86ec77e15a21a53"}),
    [](const testing::TestParamInfo<DeploymentCase>& tested) { return tested.param.Name; });

TEST(SceneGenerator, UniformInAPlainFieldIsThePlainGenerator)
{
    for (std::uint64_t seed : {1u, 5u, 99u}) {
        const GenerateOptions options{2000, 321, 123, 0, seed};
        // Compares the vectors element by element, so the order of the nodes must agree as well as
        // their places. The unequal sides, 321 and 123, would reveal width and height being
        // swapped.
        EXPECT_EQ(GenerateInScene(PlainScene(321, 123, Uniform()), 2000, seed).Nodes, GenerateNetwork(options))
            << "seed " << seed;
    }
}

TEST(SceneGenerator, UniformInASceneKeepsTheNodeCount)
{
    // Obstacles reduce the room but not the number: a node that cannot be placed at one spot must
    // be placed at another rather than dropped.
    EXPECT_EQ(GenerateInScene(ConcaveScene(Uniform()), 1234, 2).Nodes.size(), 1234u);
    // Zero nodes is a valid request with an empty result, unlike a negative count, which
    // RefusedScene expects to throw.
    EXPECT_TRUE(GenerateInScene(ConcaveScene(Uniform()), 0, 2).Nodes.empty());
}

struct GridCase {
    std::string Name;
    int Width = 0;
    int Height = 0;
    double Spacing = 0.0;
    double Jitter = 0.0;
    // Worked out by hand: the points (i + 1/2) S below the width, times those below the height.
    std::size_t LatticePoints = 0;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.Name; }

class GridLattice : public testing::TestWithParam<GridCase> {};

TEST_P(GridLattice, KeepsEachNodeWithinItsJitterOfItsLatticePoint)
{
    const GridCase& c = GetParam();
    const std::vector<NodePosition> nodes =
        GenerateInScene(PlainScene(c.Width, c.Height, Grid(c.Spacing, c.Jitter)), 0, 11).Nodes;
    // No jitter here takes a point out of the field: the whole lattice is kept, row by row.
    ASSERT_EQ(nodes.size(), c.LatticePoints);
    // Counts the i for which (i + 1/2) S lies below the width. For width 400 and spacing 7.5 that
    // is floor(53.33 + 0.5) = 53; for width 8 and spacing 10 it is floor(0.8 + 0.5) = 1, the point
    // at x = 5.
    const auto columns = static_cast<std::size_t>(std::floor(c.Width / c.Spacing + 0.5));
    // The jitter in pixels, half a pixel for rounding to whole positions, and a sliver for
    // floating-point error. Spacing 10 with jitter 0.4 allows 4.5 pixels on each axis.
    const double bound = c.Jitter * c.Spacing + 0.5 + 1e-9;
    double largest = 0.0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        // Recovers the lattice point from the node's index alone, which works because no point is
        // missing and the rows follow one another. With 53 columns, node 54 is column 1 of row 1,
        // at (11.25, 11.25) for spacing 7.5.
        const double cx = (static_cast<double>(k % columns) + 0.5) * c.Spacing;
        const double cy = (static_cast<double>(k / columns) + 0.5) * c.Spacing;
        const double dx = std::abs(nodes[k].X - cx);
        const double dy = std::abs(nodes[k].Y - cy);
        ASSERT_LE(dx, bound) << "node " << k;
        ASSERT_LE(dy, bound) << "node " << k;
        largest = std::max({largest, dx, dy});
    }
    // The jitter is used to its bound, not merely kept within it.
    if (c.Jitter > 0.0) {
        // For spacing 10 and jitter 0.4 some node must have moved more than 3.6 pixels along an
        // axis. This catches a jitter that is ignored or scaled too small, which the upper bound
        // alone would let through.
        EXPECT_GT(largest, 0.9 * c.Jitter * c.Spacing);
    }
}

TEST_P(GridLattice, IgnoresTheNodeCountAsked)
{
    const Scene scene = PlainScene(GetParam().Width, GetParam().Height, Grid(GetParam().Spacing, GetParam().Jitter));
    EXPECT_EQ(GenerateInScene(scene, 0, 4).Nodes, GenerateInScene(scene, 50000, 4).Nodes);
}

// The expected counts are columns times rows. OneColumn is the edge case of a spacing wider than
// the field: 5 is still below the width of 8, but 15 is not.
INSTANTIATE_TEST_SUITE_P(SceneGenerator, GridLattice,
                         testing::Values(GridCase{"Exact", 400, 400, 10.0, 0.0, 40u * 40u},
                                         GridCase{"Jittered", 400, 400, 10.0, 0.4, 40u * 40u},
                                         GridCase{"FractionalSpacing", 400, 300, 7.5, 0.25, 53u * 40u},
                                         GridCase{"Sparse", 400, 400, 25.0, 0.45, 16u * 16u},
                                         GridCase{"OneColumn", 8, 500, 10.0, 0.2, 1u * 50u}),
                         [](const testing::TestParamInfo<GridCase>& tested) { return tested.param.Name; });

TEST(SceneGenerator, GridDropsThePointsOutsideTheRoom)
{
    // Spacing 10 puts the points at 5, 15, 25 and so on, all whole numbers, so no rounding affects
    // which of them are kept.
    const Scene scene = ConcaveScene(Grid(10.0, 0.0));
    const std::vector<NodePosition> nodes = GenerateInScene(scene, 0, 1).Nodes;
    // Without jitter the kept points are exactly the lattice points the room allows.
    std::vector<NodePosition> expected;
    // Rows outside and columns inside, in the order in which the generator lists its nodes; the
    // comparison below depends on that order too.
    for (int y = 5; y < 300; y += 10) {
        for (int x = 5; x < 400; x += 10) {
            if (WhyNotAllowed(scene, {x, y}).empty())
                expected.push_back({x, y});
        }
    }
    EXPECT_EQ(nodes, expected);
}

struct ClusterCase {
    std::string Name;
    int Clusters = 0;
    double Sigma = 0.0;
};

void PrintTo(const ClusterCase& c, std::ostream* os) { *os << c.Name; }

class ClusterSpread : public testing::TestWithParam<ClusterCase> {};

double Distance(const NodePosition& a, const NodePosition& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The first seed from 1 whose centres lie 10 sigma apart and 5 sigma from the
// edges, so that each node's nearest centre is its own and the field cuts
// off almost none of a cluster.
std::uint64_t SeedOfSeparateCentres(const Scene& scene)
{
    const double sigma = scene.Placement.Sigma;
    for (std::uint64_t seed = 1; seed < 10000; ++seed) {
        // Relies on ClusterCentres giving, for a seed, the same centres that GenerateInScene then
        // uses for it.
        const std::vector<NodePosition> centres = ClusterCentres(scene, seed);
        bool apart = true;
        for (std::size_t i = 0; i < centres.size() && apart; ++i) {
            const NodePosition& c = centres[i];
            // With sigma 40 in a field of 1000, each centre must lie between 200 and 800 on both
            // axes, and any two must be 400 apart.
            apart = c.X >= 5 * sigma && c.Y >= 5 * sigma && scene.Width - c.X >= 5 * sigma &&
                    scene.Height - c.Y >= 5 * sigma;
            // Looks at earlier centres alone, so each pair is measured once.
            for (std::size_t j = 0; j < i && apart; ++j)
                apart = Distance(c, centres[j]) >= 10 * sigma;
        }
        if (apart)
            return seed;
    }
    // The search starts at 1, which leaves 0 free to mean that no seed was found; the caller has
    // to check for it.
    return 0;
}

TEST_P(ClusterSpread, SpreadsEachClusterBySigmaAndSharesTheNodesEvenly)
{
    const ClusterCase& c = GetParam();
    const int nodes = 6000;
    const Scene scene = PlainScene(1000, 1000, Clusters(c.Clusters, c.Sigma));
    const std::uint64_t seed = SeedOfSeparateCentres(scene);
    ASSERT_NE(seed, 0u);
    const std::vector<NodePosition> centres = ClusterCentres(scene, seed);
    ASSERT_EQ(centres.size(), static_cast<std::size_t>(c.Clusters));
    // Uses the seed the centres were drawn with; with any other, the distances below would be
    // measured from unrelated points.
    const std::vector<NodePosition> placed = GenerateInScene(scene, nodes, seed).Nodes;
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(nodes));

    std::vector<int> members(centres.size(), 0);
    int withinOneSigma = 0;
    int withinThreeSigma = 0;
    double squaredOffsetX = 0.0;
    for (const NodePosition& node : placed) {
        std::size_t nearest = 0;
        for (std::size_t k = 1; k < centres.size(); ++k) {
            // The strict comparison leaves a node at equal distance with the lower-numbered
            // centre.
            if (Distance(node, centres[k]) < Distance(node, centres[nearest]))
                nearest = k;
        }
        ++members[nearest];
        const double r = Distance(node, centres[nearest]);
        withinOneSigma += r <= c.Sigma ? 1 : 0;
        withinThreeSigma += r <= 3 * c.Sigma ? 1 : 0;
        // Offsets are taken from the known centre rather than from the cluster's mean, so a
        // cluster shifted off its centre also widens the measured spread.
        squaredOffsetX += std::pow(node.X - centres[nearest].X, 2);
    }
    // A circular Gaussian holds 1 - exp(-r²/2σ²) of its mass within r: 39.3 %
    // within sigma, 98.9 % within 3 sigma (less a little for rounding to pixels).
    EXPECT_NEAR(withinOneSigma / double(nodes), 0.393, 0.03);
    EXPECT_GT(withinThreeSigma / double(nodes), 0.975);
    // Each axis's spread is sigma, with the rounding's 1/12 pixel² on top.
    EXPECT_NEAR(std::sqrt(squaredOffsetX / nodes), std::sqrt(c.Sigma * c.Sigma + 1.0 / 12.0), 0.05 * c.Sigma);
    // 1/K each, within five standard deviations of a binomial share.
    const double share = 1.0 / c.Clusters;
    // For four clusters and 6000 nodes this is 5 * sqrt(0.25 * 0.75 / 6000), about 0.028, so each
    // share must lie within 0.25 +- 0.028.
    const double spread = 5.0 * std::sqrt(share * (1.0 - share) / nodes);
    for (std::size_t k = 0; k < members.size(); ++k)
        EXPECT_NEAR(members[k] / double(nodes), share, spread) << "cluster " << k;
}

// Sigma must stay small enough for SeedOfSeparateCentres to succeed. At sigma 100 the margins
// would leave the single point (500, 500), and two centres could not lie 1000 apart.
INSTANTIATE_TEST_SUITE_P(SceneGenerator, ClusterSpread,
                         testing::Values(ClusterCase{"FourOfTwelve", 4, 12.0}, ClusterCase{"TwoWide", 2, 40.0},
                                         ClusterCase{"SixTight", 6, 4.0}),
                         [](const testing::TestParamInfo<ClusterCase>& tested) { return tested.param.Name; });

TEST(SceneGenerator, ClusterCentresLieInTheRoom)
{
    // Many centres in a scene full of forbidden places make it likely that a centre drawn without
    // regard to the room would show up.
    const Scene scene = ConcaveScene(Clusters(40, 10.0));
    const std::vector<NodePosition> centres = ClusterCentres(scene, 9);
    ASSERT_EQ(centres.size(), 40u);
    for (const NodePosition& centre : centres)
        EXPECT_TRUE(WhyNotAllowed(scene, centre).empty()) << "(" << centre.X << ", " << centre.Y << ")";
    // A rule without clusters has no centres, and asking for them is not an error.
    EXPECT_TRUE(ClusterCentres(ConcaveScene(Uniform()), 9).empty());
}

struct GradientCase {
    std::string Name;
    double Ratio = 1.0;
};

void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.Name; }

class GradientDensity : public testing::TestWithParam<GradientCase> {};

TEST_P(GradientDensity, RisesAcrossTheFieldByItsRatio)
{
    const int width = 400;
    const int nodes = 40000;
    const double ratio = GetParam().Ratio;
    const std::vector<NodePosition> placed = GenerateInScene(PlainScene(width, 200, Gradient(ratio)), nodes, 21).Nodes;
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(nodes));
    int left = 0;
    int right = 0;
    for (const NodePosition& node : placed) {
        // The outer tenths are x from 0 to 39 and from 360 to 399, 40 columns each, so their
        // counts compare directly as densities.
        left += node.X < width / 10 ? 1 : 0;
        right += node.X >= width - width / 10 ? 1 : 0;
    }
    // A density linear from 1 at the left column to RATIO at the right one
    // gives its tenths the means at their middles, 1/20 and 19/20 across.
    const double expected = (1.0 + (ratio - 1.0) * 0.95) / (1.0 + (ratio - 1.0) * 0.05);
    // The cast avoids whole-number division. For ratio 4 the expected value is 3.85 / 1.15, about
    // 3.35, not 4, because a tenth averages over its columns; for ratio 0.5 it is 0.525 / 0.975,
    // about 0.54.
    const double measured = static_cast<double>(right) / left;
    // Ten per cent: about four standard deviations of the counts here.
    EXPECT_NEAR(measured / expected, 1.0, 0.10) << right << " right, " << left << " left";
}

INSTANTIATE_TEST_SUITE_P(SceneGenerator, GradientDensity,
                         testing::Values(GradientCase{"Flat", 1.0}, GradientCase{"Double", 2.0},
                                         GradientCase{"Fourfold", 4.0}, GradientCase{"Falling", 0.5}),
                         [](const testing::TestParamInfo<GradientCase>& tested) { return tested.param.Name; });

// MessagePart need only occur somewhere in the error's text, so the wording around it may change
// freely.
struct RefusedCase {
    std::string Name;
    Scene Field;
    int Nodes = 0;
    std::string MessagePart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class RefusedScene : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedScene, ThrowsAClearError)
{
    const RefusedCase& c = GetParam();
    try {
        GenerateInScene(c.Field, c.Nodes, 1);
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not see it; an exception of another type passes that handler by and fails the
        // test too.
        FAIL() << "no error";
    } catch (const GenerateError& error) {
        EXPECT_NE(std::string(error.what()).find(c.MessagePart), std::string::npos) << error.what();
    }
}

Scene Covered(Deployment placement)
{
    Scene scene = PlainScene(50, 40, placement);
    // The farthest corner is sqrt(25² + 20²), about 32, from the centre, so a radius of 40 leaves
    // no pixel of the 50 x 40 field free.
    scene.Obstacles = {CircularHole{25, 20, 40}};
    return scene;
}

// Every ordered comparison with this value is false, so a check that merely rejects a spacing <= 0
// would let it through.
const double NotANumber = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

// The cases split into bad parameters, such as a zero spacing, and valid parameters without room.
// LatticeTooLarge asks for 4 * 10^18 points, which must be refused before they are built.
// SpacingPastTheField has its first point at 50, beyond the field of 40.
INSTANTIATE_TEST_SUITE_P(
    SceneGenerator, RefusedScene,
    testing::Values(RefusedCase{"NegativeNodes", PlainScene(40, 40, Uniform()), -1, "node count -1"},
                    RefusedCase{"EmptyField", PlainScene(0, 40, Uniform()), 5, "field 0x40 is empty"},
                    RefusedCase{"ZeroSpacing", PlainScene(40, 40, Grid(0.0, 0.0)), 0, "spacing 0 is not"},
                    RefusedCase{"SpacingNotANumber", PlainScene(40, 40, Grid(NotANumber, 0.0)), 0, "spacing"},
                    RefusedCase{"JitterAboveOne", PlainScene(40, 40, Grid(5.0, 1.5)), 0, "jitter 1.5 is not"},
                    RefusedCase{"NegativeJitter", PlainScene(40, 40, Grid(5.0, -0.1)), 0, "jitter -0.1 is not"},
                    RefusedCase{"LatticeTooLarge", PlainScene(2000000000, 2000000000, Grid(1.0, 0.0)), 0,
                                "more than 2147483647 points"},
                    RefusedCase{"SpacingPastTheField", PlainScene(40, 40, Grid(100.0, 0.0)), 0, "no point of the grid"},
                    RefusedCase{"NoClusters", PlainScene(40, 40, Clusters(0, 3.0)), 10, "cluster count 0"},
                    RefusedCase{"MoreClustersThanNodes", PlainScene(40, 40, Clusters(11, 3.0)), 10, "11 clusters"},
                    RefusedCase{"NegativeSigma", PlainScene(40, 40, Clusters(2, -1.0)), 10, "sigma -1 is not"},
                    RefusedCase{"InfiniteSigma", PlainScene(40, 40, Clusters(2, Infinity)), 10, "sigma"},
                    RefusedCase{"ZeroRatio", PlainScene(40, 40, Gradient(0.0)), 10, "ratio 0 is not"},
                    RefusedCase{"InfiniteRatio", PlainScene(40, 40, Gradient(Infinity)), 10, "ratio"},
                    RefusedCase{"NoRoomUniform", Covered(Uniform()), 1, "no free position for node 0"},
                    RefusedCase{"NoRoomGrid", Covered(Grid(5.0, 0.0)), 0, "no point of the grid"},
                    RefusedCase{"NoRoomCentre", Covered(Clusters(2, 3.0)), 2, "cluster centre 0"},
                    RefusedCase{"NoRoomGradient", Covered(Gradient(2.0)), 1, "no free position for node 0"}),
    [](const testing::TestParamInfo<RefusedCase>& tested) { return tested.param.Name; });

TEST(ExactLogarithm, AgreesWithTheLibraryToAFewUnitsInTheLastPlace)
{
    // The inputs include the smallest positive double, the two doubles on either side of
    // sqrt(1/2), and the neighbours of 1, where the logarithm passes through zero and a small
    // absolute error becomes a large relative one.
    for (double x : {4.9406564584124654e-324, 1e-300, 1e-10, 0.001, 0.5, 0.7071067811865475, 0.7071067811865476,
                     0.99999, 1.0 - DBL_EPSILON, 1.0, 1.0 + DBL_EPSILON, 1.00001, 1.5, 2.0, 3.0, 10.0, 1e300}) {
        const double expected = std::log(x);
        // The tolerance scales with the result. At x = 1 the expected value is 0 and so is the
        // tolerance: ExactLogarithm must return exactly zero there.
        EXPECT_NEAR(ExactLogarithm(x), expected, 4 * DBL_EPSILON * std::abs(expected)) << x;
    }
}

TEST(GaussianPair, IsStandardNormalAndUncorrelated)
{
    // The fixed seed gives the same draws on each run, so the limits below cannot fail by chance
    // from one run to the next.
    Xoshiro256StarStar random(2024);
    const int pairs = 200000;
    double sum = 0.0;
    double squares = 0.0;
    double products = 0.0;
    int withinOne = 0;
    for (int i = 0; i < pairs; ++i) {
        const GaussianPair pair = DrawGaussianPair(random);
        sum += pair.First + pair.Second;
        squares += pair.First * pair.First + pair.Second * pair.Second;
        // The mean of this product is the correlation of the two halves, given zero means and unit
        // spreads; it would stay far from zero if one half followed the other.
        products += pair.First * pair.Second;
        withinOne += (std::abs(pair.First) < 1.0 ? 1 : 0) + (std::abs(pair.Second) < 1.0 ? 1 : 0);
    }
    // Both halves of each pair count as separate samples, 400000 in all, while the products are
    // one per pair and are divided by pairs.
    const double n = 2.0 * pairs;
    // The standard error of this mean is 1 / sqrt(400000), about 0.0016, so the limit is some six
    // of them wide. The limits on squares and products are about as generous, at nearly seven.
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(squares / n, 1.0, 0.015);
    EXPECT_NEAR(products / pairs, 0.0, 0.015);
    // 68.27 % of a standard normal lies within one of its mean.
    EXPECT_NEAR(withinOne / n, 0.6827, 0.005);
}

}  // namespace
