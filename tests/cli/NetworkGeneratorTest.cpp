// The network generator: same options, same file; positions inside the area
// and outside the holes.
#include "generate/GenerateError.h"
#include "generate/NetworkGenerator.h"
#include "network/NodeFileReader.h"
#include "support/NodeFileText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the generator over a table of area shapes, seeds and hole counts, and checks for each that
// the output repeats, stays in bounds, keeps clear of the holes and survives a round trip through
// the node file reader. Separate tests pin exact values for fixed seeds, so a change in the
// sequence of draws shows even when the properties still hold. A second table holds options that
// must be refused, each with a piece of the expected message. This helper fills the options by
// position: nodes, width, height, holes, seed.
GenerateOptions Options(int nodes, int width, int height, int holes, std::uint64_t seed)
{
    return GenerateOptions{nodes, width, height, holes, seed};
}

struct ShapeCase {
    std::string Name;
    GenerateOptions Options;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase. Failures then show the case's name.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }

std::string ShapeName(const testing::TestParamInfo<ShapeCase>& tested) { return tested.param.Name; }

// The extremes matter most here. SinglePixel puts ten nodes on one pixel, so repeated positions
// must be accepted. HugeArea has sides close to the largest 32-bit int, 2147483647, and a product
// of 4 * 10^18 that needs 64 bits.
const auto Shapes = testing::Values(ShapeCase{"Defaults", GenerateOptions{}},
                                    ShapeCase{"DefaultsWithHoles", Options(1500, 400, 400, 3, 5)},
                                    ShapeCase{"SeedZero", Options(500, 400, 400, 0, 0)},
                                    ShapeCase{"LargestSeed", Options(500, 400, 400, 2, ~std::uint64_t{0})},
                                    ShapeCase{"WideAndFlat", Options(800, 499, 7, 0, 42)},
                                    ShapeCase{"TallAndNarrow", Options(800, 3, 250, 0, 42)},
                                    ShapeCase{"SinglePixel", Options(10, 1, 1, 0, 9)},
                                    ShapeCase{"ManyHoles", Options(1000, 500, 500, 12, 77)},
                                    ShapeCase{"HugeArea", Options(300, 2000000000, 2000000000, 0, 3)});

class GeneratedShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedShape, SameOptionsGiveTheSameBytes)
{
    const GenerateOptions& options = GetParam().Options;
    // Two separate calls, so state carried over from one call to the next would show as a
    // difference.
    EXPECT_EQ(NodeFileText(GenerateNetwork(options)), NodeFileText(GenerateNetwork(options)));
}

TEST_P(GeneratedShape, HasTheNodeCountAndStaysInsideTheArea)
{
    const GenerateOptions& options = GetParam().Options;
    const std::vector<NodePosition> nodes = GenerateNetwork(options);
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(options.Nodes));
    for (const NodePosition& node : nodes) {
        EXPECT_GE(node.X, 0);
        // The upper bounds are exclusive: with a width of 1 the only valid X is 0.
        EXPECT_LT(node.X, options.Width);
        EXPECT_GE(node.Y, 0);
        EXPECT_LT(node.Y, options.Height);
    }
}

TEST_P(GeneratedShape, LeavesEveryHoleEmpty)
{
    const GenerateOptions& options = GetParam().Options;
    const GeneratedNetwork network = GenerateNetworkWithHoles(options);
    // For shapes without holes this count is the whole test, as the loop below has nothing to
    // visit.
    ASSERT_EQ(network.Holes.size(), static_cast<std::size_t>(options.Holes));
    for (const CircularHole& hole : network.Holes) {
        // Only the centre must lie in the area; the circle itself may reach past the edge.
        EXPECT_GE(hole.CentreX, 0);
        EXPECT_LT(hole.CentreX, options.Width);
        EXPECT_GE(hole.CentreY, 0);
        EXPECT_LT(hole.CentreY, options.Height);
        EXPECT_GE(hole.Radius, HoleRadiusMin);
        EXPECT_LE(hole.Radius, HoleRadiusMax);
        for (const NodePosition& node : network.Nodes)
            EXPECT_FALSE(hole.Contains(node)) << "(" << node.X << ", " << node.Y << ") in the hole at (" << hole.CentreX
                                              << ", " << hole.CentreY << ") of radius " << hole.Radius;
    }
}

TEST_P(GeneratedShape, WritesAFileTheReaderReadsBack)
{
    const std::vector<NodePosition> nodes = GenerateNetwork(GetParam().Options);
    // Vector equality compares the order of the nodes as well as their positions.
    EXPECT_EQ(ParseNodeText(NodeFileText(nodes), "generated"), nodes);
}

INSTANTIATE_TEST_SUITE_P(Options, GeneratedShape, Shapes, ShapeName);

TEST(NetworkGenerator, DifferentSeedsGiveDifferentNetworks)
{
    const std::string first = NodeFileText(GenerateNetwork(Options(1500, 400, 400, 0, 1)));
    for (std::uint64_t seed : {2u, 3u, 1000u})
        EXPECT_NE(NodeFileText(GenerateNetwork(Options(1500, 400, 400, 0, seed))), first) << "seed " << seed;
}

TEST(NetworkGenerator, HolesMoveNodesOutOfTheWay)
{
    // The same seed with and without holes: the holes must change where nodes go.
    const GeneratedNetwork plain = GenerateNetworkWithHoles(Options(1500, 400, 400, 0, 5));
    const GeneratedNetwork holed = GenerateNetworkWithHoles(Options(1500, 400, 400, 3, 5));
    int inHoles = 0;
    for (const NodePosition& node : plain.Nodes)
        for (const CircularHole& hole : holed.Holes)
            inHoles += hole.Contains(node) ? 1 : 0;
    // Without a plain node inside a hole, the holes would have had nothing to move. A node in two
    // overlapping holes counts twice, which does not matter for a test against zero.
    EXPECT_GT(inHoles, 0);
    EXPECT_NE(plain.Nodes, holed.Nodes);
}

TEST(NetworkGenerator, SpreadsNodesOverTheWholeArea)
{
    // 4 x 4 cells of 100 pixels, 1500 nodes: about 94 in each; a fixed seed, so
    // this is no gamble, but a mapping that favours a part of the area fails it.
    const std::vector<NodePosition> nodes = GenerateNetwork(GenerateOptions{});
    // Indexed by X first, then Y. The default area must stay 400 x 400: position 399 gives cell 3,
    // while 400 would index past the array.
    int cells[4][4] = {};
    for (const NodePosition& node : nodes)
        ++cells[node.X / 100][node.Y / 100];
    for (const auto& column : cells)
        for (int count : column) {
            EXPECT_GT(count, 60);
            EXPECT_LT(count, 130);
        }
}

// Pinned once from this generator (and checked to be spread over the
// 400 x 400 area): any change to the random source, the integer mapping or
// the order of draws alters them, and with them every sample file.
TEST(NetworkGenerator, DefaultOptionsKeepTheirFirstLines)
{
    const std::string expected = "1500\n281 208\n229 156\n278 57\n28 152\n";
    // Only the start of the file is compared: the node count and the first four nodes.
    EXPECT_EQ(NodeFileText(GenerateNetwork(GenerateOptions{})).substr(0, expected.size()), expected);
}

TEST(NetworkGenerator, SeedFiveKeepsItsHoles)
{
    const GeneratedNetwork network = GenerateNetworkWithHoles(Options(1500, 400, 400, 3, 5));
    ASSERT_EQ(network.Holes.size(), 3u);
    // Each row is centre x, centre y and radius, in the order the generator returns the holes.
    const int expected[3][3] = {{115, 240, 46}, {328, 206, 52}, {201, 323, 34}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(network.Holes[i].CentreX, expected[i][0]);
        EXPECT_EQ(network.Holes[i].CentreY, expected[i][1]);
        EXPECT_EQ(network.Holes[i].Radius, expected[i][2]);
    }
}

TEST(NetworkGenerator, ZeroNodesGiveAFileOfTheCountAlone)
{
    // Zero is a valid count, whereas -1 is refused below.
    EXPECT_EQ(NodeFileText(GenerateNetwork(Options(0, 400, 400, 0, 1))), "0\n");
}

struct RefusedCase {
    std::string Name;
    GenerateOptions Options;
    std::string MessagePart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class RefusedOptions : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptions, ThrowAClearError)
{
    const RefusedCase& c = GetParam();
    try {
        GenerateNetwork(c.Options);
        // Reached only when nothing was thrown. An exception of another type passes the catch by,
        // and GoogleTest reports it as a failure.
        FAIL() << "no error";
    } catch (const GenerateError& error) {
        EXPECT_NE(std::string(error.what()).find(c.MessagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, RefusedOptions,
    testing::Values(RefusedCase{"NegativeNodes", Options(-1, 400, 400, 0, 1), "node count -1"},
                    RefusedCase{"ZeroWidth", Options(10, 0, 400, 0, 1), "area 0x400"},
                    RefusedCase{"NegativeHeight", Options(10, 400, -3, 0, 1), "area 400x-3"},
                    RefusedCase{"NegativeHoles", Options(10, 400, 400, -2, 1), "hole count -2"},
                    // Any hole covers the whole of an area this small.
                    RefusedCase{"HolesCoverTheArea", Options(10, 10, 10, 1, 1), "leave no room"},
                    // Every pixel of 14 x 14 lies within 19 pixels of any centre in it.
                    RefusedCase{"HolesCoverTheAreaEvenForOneNode", Options(1, 14, 14, 1, 3), "node 0"}),
    [](const testing::TestParamInfo<RefusedCase>& tested) { return tested.param.Name; });

TEST(NetworkGenerator, HolesWithoutNodesAreNoError)
{
    // The same area, hole count and seed as HolesCoverTheArea, which is refused with ten nodes: a
    // full area is an error only once a node has to be placed.
    EXPECT_EQ(GenerateNetworkWithHoles(Options(0, 10, 10, 1, 1)).Holes.size(), 1u);
}

}  // namespace
