/*
 * Checks that discovery links two nodes exactly when their squared distance is below the squared
 * range, and that it records this in the network and on the display. Hand-picked pairs around the
 * limit go through the distance functions, both searches and the whole discovery, while seeded
 * random layouts compare the grid search with the test of every pair. The other tests load nodes,
 * discover, and read back degrees, arrays, marks and texts. Loading comes first, and the display
 * keeps what loading recorded, so tests clear it in between where that would be counted too.
 */
#include "support/RecordingDisplay.h"
#include "network/DegreeText.h"
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeLoader.h"
#include "network/RangeTest.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string Label(AverageDegreeLabel);

// Reads exactly Degree entries, so a node with degree 0 gives an empty list without its pointer
// being followed, even when that is null.
std::vector<int> NeighbourIds(const Node_Attribute& node)
{
    std::vector<int> ids;
    for (int k = 0; k < node.Degree; ++k)
        ids.push_back(node.Neighbours[k]);
    return ids;
}

// Copies each node's ids out so that two results compare by value. The caller gives the number of
// nodes, and nodes without neighbours still get their empty entry.
std::vector<std::vector<int>> AsVectors(const NeighbourLists& lists, std::size_t count)
{
    std::vector<std::vector<int>> out;
    for (std::size_t i = 0; i < count; ++i) {
        const auto ids = lists.Of(i);
        out.emplace_back(ids.begin(), ids.end());
    }
    return out;
}

// One pair of nodes with its exact squared distance and the expected answer. Squared is a long
// double because the widest case, 2 x (2^32 - 1)^2, is greater than 2^64 and fits no 64-bit
// integer.
struct RangeCase {
    const char* Name;
    NodePosition A, B;
    double Range;
    long double Squared;
    bool Neighbours;

    // Googletest finds this through the argument's type and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }
};

// 18 squared is 324; 320 (16, 8) is the largest sum of two squares below it.
const std::vector<RangeCase> RangeCases{
    {"EighteenAlongX", {0, 0}, {18, 0}, 18, 324, false},
    {"EighteenAlongY", {0, 0}, {0, -18}, 18, 324, false},
    {"Squared314", {0, 0}, {17, 5}, 18, 314, true},
    {"Squared317", {0, 0}, {-14, 11}, 18, 317, true},
    {"Squared320", {0, 0}, {16, 8}, 18, 320, true},
    {"Squared320Negative", {3, 3}, {-13, -5}, 18, 320, true},
    {"Squared325", {0, 0}, {15, 10}, 18, 325, false},
    {"Squared325Other", {0, 0}, {18, 1}, 18, 325, false},
    {"SeventeenAlongX", {100, 100}, {117, 100}, 18, 289, true},
    {"SamePosition", {5, 5}, {5, 5}, 18, 0, true},
    {"RangeSevenAndAHalfIn", {0, 0}, {7, 2}, 7.5, 53, true},
    {"RangeSevenAndAHalfOut", {0, 0}, {7, 3}, 7.5, 58, false},
    // The integer comparison must round a fractional range squared up, not down.
    {"RangeSevenPointOneIn", {0, 0}, {7, 1}, 7.1, 50, true},
    {"RangeEighteenPointFourIn", {0, 0}, {13, 13}, 18.4, 338, true},
    {"RangeEighteenPointFourOut", {0, 0}, {18, 4}, 18.4, 340, false},
    {"RangeOneSamePlaceOnly", {0, 0}, {1, 0}, 1, 1, false},
    {"RangeZeroNotEvenSamePlace", {4, 4}, {4, 4}, 0, 0, false},
    // Differences whose squares do not fit 32 bits.
    {"Difference46341", {0, 0}, {46341, 0}, 18, 2147488281.0L, false},
    {"Difference65536", {0, 0}, {65536, 0}, 18, 4294967296.0L, false},
    {"Difference65536Both", {0, 0}, {65536, 65536}, 18, 8589934592.0L, false},
    {"AcrossWholeRangeX", {INT_MIN, 0}, {INT_MAX, 0}, 18, 18446744065119617025.0L, false},
    {"AcrossWholeRangeBoth", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 18, 36893488130239234050.0L, false},
    {"NearIntMax", {INT_MAX, INT_MAX}, {INT_MAX - 17, INT_MAX - 5}, 18, 314, true},
    {"NearIntMin", {INT_MIN, INT_MIN}, {INT_MIN + 16, INT_MIN + 8}, 18, 320, true},
    // A range that puts the whole plane in adjacent cells, so that far nodes are compared.
    {"LargeRangeJustInside", {INT_MIN + 1, 0}, {0, 0}, 2147483648.0, 4611686014132420609.0L, true},
    {"LargeRangeOnTheLimit", {INT_MIN, 0}, {0, 0}, 2147483648.0, 4611686018427387904.0L, false},
    {"LargeRangeFarApart", {INT_MIN, INT_MIN}, {INT_MAX, 0}, 2147483648.0, 23058430083547004929.0L, false},
    {"NearIntMinOut", {INT_MIN, INT_MIN + 1}, {INT_MIN + 18, INT_MIN + 1}, 18, 324, false},
};

class RangeBoundary : public testing::TestWithParam<RangeCase> {};

}  // namespace

// Fractional ranges show why the limit is rounded up when integers are compared: 18.4 squared is
// 338.56, so 338 is inside and 340 is not. Asking for less than 339 keeps 338, whereas asking for
// less than 338 would lose it.
TEST_P(RangeBoundary, NeighboursExactlyWhenSquaredDistanceIsBelowRangeSquared)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(SquaredDistance(c.A.X, c.A.Y, c.B.X, c.B.Y), c.Squared);
    // Swapping the nodes must not change the distance, even where the difference of the
    // coordinates does not fit an int, as between INT_MIN and INT_MAX.
    EXPECT_EQ(SquaredDistance(c.B.X, c.B.Y, c.A.X, c.A.Y), c.Squared);
    EXPECT_EQ(OutOfRange(c.A.X, c.A.Y, c.B.X, c.B.Y, c.Range), !c.Neighbours);

    const std::vector<NodePosition> nodes{c.A, c.B};
    // Ids are indices into nodes, so linked nodes name each other, 1 for the first and 0 for the
    // second; neither lists itself, even at the same position.
    const std::vector<std::vector<int>> expected = c.Neighbours ? std::vector<std::vector<int>>{{1}, {0}}
                                                                : std::vector<std::vector<int>>{{}, {}};
    EXPECT_EQ(AsVectors(FindNeighbourLists(nodes, c.Range), 2), expected);
    EXPECT_EQ(AsVectors(FindNeighbourListsAllPairs(nodes, c.Range), 2), expected);

    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, nodes, display);
    // Set between loading and discovery, so that the full path is run with the case's range and
    // not the one the network starts with.
    network.CommRange = c.Range;
    DiscoverNeighbours(network, display);
    EXPECT_EQ(network.Nodes[0].Degree, c.Neighbours ? 1 : 0);
    EXPECT_EQ(network.Nodes[1].Degree, c.Neighbours ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeBoundary, testing::ValuesIn(RangeCases),
                         [](const testing::TestParamInfo<RangeCase>& tested) { return std::string(tested.param.Name); });

// The range is the one a new network has: 10 apart is inside and 20 is not. The degrees are 1, 2
// and 1, so the sum is 4 and the average 4 / 3, written with 15 significant digits.
TEST(NeighbourDiscovery, ThreeNodesInALine)
{
    NetworkState network;
    RecordingDisplay display("Tarvolen   /ne");
    LoadNodes(network, {{0, 0}, {10, 0}, {20, 0}}, display);
    // Drops what loading recorded, so the two calls counted at the end are discovery's own: one
    // memo line and one caption.
    display.Clear();
    DiscoverNeighbours(network, display);

    EXPECT_EQ(network.Nodes[0].Degree, 1);
    EXPECT_EQ(network.Nodes[1].Degree, 2);
    EXPECT_EQ(network.Nodes[2].Degree, 1);
    EXPECT_EQ(NeighbourIds(network.Nodes[0]), (std::vector<int>{1}));
    EXPECT_EQ(NeighbourIds(network.Nodes[1]), (std::vector<int>{0, 2}));
    EXPECT_EQ(NeighbourIds(network.Nodes[2]), (std::vector<int>{1}));
    EXPECT_EQ(network.DegreeSum, 4.0);
    EXPECT_EQ(display.MemoLines(), (std::vector<std::string>{Label + "1.33333333333333"}));
    EXPECT_EQ(display.Caption(), "Tarvolen   /ne " + Label + "1.33333333333333");
    // The checks above build their text from the label constant itself and would pass whatever it
    // held. This one pins its bytes.
    EXPECT_EQ(Label, "Average Degree\xEF\xBC\x9A ");
    // Neither drawing nor list rows, and no pump.
    EXPECT_EQ(display.Calls.size(), 2u);
}

TEST(NeighbourDiscovery, SingleNodeHasAnEmptyArrayAndAverageZero)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{3, 4}}, display);
    DiscoverNeighbours(network, display);
    EXPECT_EQ(network.Nodes[0].Degree, 0);
    // An empty array is not a null one: after discovery the pointer is set even for degree 0,
    // while a node that was never discovered has null.
    EXPECT_NE(network.Nodes[0].Neighbours, nullptr);
    EXPECT_EQ(network.Nodes[0].Mark, -1);
    EXPECT_EQ(display.MemoLines(), (std::vector<std::string>{Label + "0"}));
}

TEST(NeighbourDiscovery, EveryNodeIsUnmarkedAfterwards)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {5, 0}, {300, 300}, {301, 300}}, display);
    // 7 stands for a mark left by earlier work. Without it the test could not tell a mark that
    // discovery reset from one that was -1 already.
    for (int i = 0; i < network.NodeCount; ++i)
        network.Nodes[i].Mark = 7;
    DiscoverNeighbours(network, display);
    for (int i = 0; i < network.NodeCount; ++i)
        EXPECT_EQ(network.Nodes[i].Mark, -1) << i;
}

// The average of no nodes is 0 / 0, which has no value, and this must surface as an exception
// before any text is written. The display is not cleared after loading, so the check for no calls
// covers loading an empty list as well.
TEST(NeighbourDiscovery, EmptyNetworkIsAnInvalidOperationWithoutMemoLine)
{
    NetworkState network;
    RecordingDisplay display("Tarvolen   emp");
    LoadNodes(network, {}, display);
    try {
        DiscoverNeighbours(network, display);
        // ADD_FAILURE records the failure and goes on, unlike FAIL, so the checks of the state
        // below still run.
        ADD_FAILURE() << "no error";
    } catch (const InvalidFloatingPointOperation& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_TRUE(display.Calls.empty());
    EXPECT_EQ(display.Caption(), "Tarvolen   emp");
    EXPECT_EQ(network.DegreeSum, 0.0);
}

TEST(NeighbourDiscovery, RediscoveryReplacesTheArrays)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {10, 0}, {20, 0}}, display);
    DiscoverNeighbours(network, display);
    // At 25 the outer nodes, 20 apart, become neighbours too: three nodes of degree 2 make a sum
    // of 6 and an average of 2. Were the new ids added to the old ones, the first node would list
    // 1 twice.
    network.CommRange = 25;
    DiscoverNeighbours(network, display);
    EXPECT_EQ(NeighbourIds(network.Nodes[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(network.DegreeSum, 6.0);
    EXPECT_EQ(display.MemoLines().back(), Label + "2");
}

// Regression: a refused network used to have DegreeSum reset to 0 although
// its nodes kept their degrees, so the sum no longer matched them.
TEST(NeighbourDiscovery, MemoryBudgetRefusalNamesLinksAndBytesAndChangesNothing)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {10, 0}, {20, 0}}, display);
    DiscoverNeighbours(network, display);
    // A successful discovery sets marks to -1, so a 9 that survives shows that the refused one did
    // not touch the nodes. The saved pointer does the same for the id array, which must be neither
    // replaced nor freed.
    network.Nodes[0].Mark = 9;
    const int* array = network.Nodes[1].Neighbours;
    display.Clear();

    network.CommRange = 25;  // 6 links instead of 4, 24 bytes of ids
    // With 4 bytes an id, 23 bytes hold 5 links and the sixth does not fit. The message gives the
    // 5 that fit, not the 6 that are needed.
    network.MemoryBudget = 23;
    try {
        DiscoverNeighbours(network, display);
        ADD_FAILURE() << "no error";
    } catch (const MemoryBudgetExceeded& e) {
        // The count stops once past the most links that fit, and names those.
        const std::string message = e.what();
        EXPECT_NE(message.find("more than 5 links"), std::string::npos) << message;
        EXPECT_NE(message.find("budget of 23 bytes"), std::string::npos) << message;
    }
    // A second refusal straight after the first, with a budget too small for a single id; the
    // message must also say byte, not bytes.
    network.MemoryBudget = 1;
    try {
        DiscoverNeighbours(network, display);
        ADD_FAILURE() << "no error";
    } catch (const MemoryBudgetExceeded& e) {
        EXPECT_NE(std::string(e.what()).find("budget of 1 byte"), std::string::npos) << e.what();
    }

    // These are the results of the first discovery, at the shorter range: 4 links and the middle
    // node's two neighbours. Sum, degrees and arrays must still belong together.
    EXPECT_EQ(network.DegreeSum, 4.0);
    EXPECT_EQ(network.Nodes[0].Mark, 9);
    EXPECT_EQ(network.Nodes[1].Degree, 2);
    EXPECT_EQ(network.Nodes[1].Neighbours, array);
    EXPECT_EQ(NeighbourIds(network.Nodes[1]), (std::vector<int>{0, 2}));  // the old arrays are still readable
    EXPECT_TRUE(display.Calls.empty());

    // Exactly the 24 bytes of the 6 links, so a budget that is just met is accepted. It also shows
    // that a refusal does not stop a later discovery.
    network.MemoryBudget = 24;
    DiscoverNeighbours(network, display);
    EXPECT_EQ(network.DegreeSum, 6.0);
    EXPECT_EQ(NeighbourIds(network.Nodes[1]), (std::vector<int>{0, 2}));
    EXPECT_EQ(NeighbourIds(network.Nodes[0]), (std::vector<int>{1, 2}));
}

// Two nodes at one position are neighbours of each other, so 2 links need 8 bytes. There is no
// earlier result to keep here, so the nodes must stay as loaded, with null arrays. Only memo lines
// are checked, as the display still holds what loading recorded.
TEST(NeighbourDiscovery, MemoryBudgetRefusalOnAFreshNetwork)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {0, 0}}, display);
    network.MemoryBudget = 1;
    EXPECT_THROW(DiscoverNeighbours(network, display), MemoryBudgetExceeded);
    EXPECT_EQ(network.Nodes[0].Degree, 0);
    EXPECT_EQ(network.Nodes[0].Neighbours, nullptr);
    EXPECT_EQ(display.MemoLines().size(), 0u);
}

namespace {

// Each layout strains the grid differently: plain spread, coordinates on and beside cell edges,
// mostly negative coordinates, the ends of the int range, and many nodes sharing a position.
enum class Layout { Uniform, CellBorders, Negative, Extremes, Clustered };

struct RandomNetworkCase {
    const char* Name;
    Layout Where;
    int Count;
    double Range;
    unsigned Seed;

    friend void PrintTo(const RandomNetworkCase& c, std::ostream* os) { *os << c.Name; }
};

// Draws the nodes from the case's seed alone, so a failing case can be run again by its name. The
// same position may be drawn more than once; such nodes are kept.
std::vector<NodePosition> MakeNodes(const RandomNetworkCase& c)
{
    std::mt19937 random(c.Seed);
    // Drawing in 64 bits lets callers write bounds near the ends of int without overflow. The
    // bounds themselves lie within int, so the cast back loses nothing.
    auto between = [&](std::int64_t low, std::int64_t high) {
        return static_cast<int>(std::uniform_int_distribution<std::int64_t>(low, high)(random));
    };
    std::vector<NodePosition> nodes;
    for (int i = 0; i < c.Count; ++i) {
        switch (c.Where) {
        case Layout::Uniform:
            nodes.push_back({between(0, 499), between(0, 499)});
            break;
        case Layout::CellBorders: {
            // Multiples of the cell side and one off either way, positive and negative.
            const int side = 18;
            // For the multiple 36 this gives 35, 36 or 37, on both sides of the edge and on it.
            // The ranges 17.5 and 18.5 run over the same layout, so nodes then fall at other
            // places in their cells.
            nodes.push_back({side * between(-6, 6) + between(-1, 1), side * between(-6, 6) + between(-1, 1)});
            break;
        }
        case Layout::Negative:
            nodes.push_back({between(-400, 100), between(-400, 100)});
            break;
        case Layout::Extremes: {
            // Four corners of the 32-bit plane, and some nodes in the middle.
            auto coordinate = [&] {
                // Each axis picks its end or the middle by itself, so nodes gather in nine small
                // clusters: the corners, the middles of the sides and the centre. Nodes of one
                // cluster are at most 60 apart on an axis, which leaves links even at range 18.
                switch (between(0, 2)) {
                case 0:
                    return between(INT_MIN, std::int64_t{INT_MIN} + 60);
                case 1:
                    return between(std::int64_t{INT_MAX} - 60, INT_MAX);
                default:
                    return between(-30, 30);
                }
            };
            const int x = coordinate();
            nodes.push_back({x, coordinate()});
            break;
        }
        case Layout::Clustered:
            // Only 41 x 41 positions, 1681 in all, so with up to 1500 nodes many coincide. At
            // ranges of 0.5 and 1 these shared positions are the only source of links.
            nodes.push_back({between(0, 40), between(0, 40)});
            break;
        }
    }
    return nodes;
}

class GridAgainstAllPairs : public testing::TestWithParam<RandomNetworkCase> {};

}  // namespace

TEST_P(GridAgainstAllPairs, SameNeighbourListsAsTestingEveryPair)
{
    const RandomNetworkCase& c = GetParam();
    const std::vector<NodePosition> nodes = MakeNodes(c);
    const NeighbourLists grid = FindNeighbourLists(nodes, c.Range);
    const NeighbourLists all = FindNeighbourListsAllPairs(nodes, c.Range);
    ASSERT_EQ(AsVectors(grid, nodes.size()), AsVectors(all, nodes.size()));
    // The lists above are compared node by node; this compares the offsets that divide the shared
    // id array, so the two searches must agree on the layout too.
    EXPECT_EQ(grid.Offsets, all.Offsets);

    // Ascending, without the node itself, and symmetric.
    std::size_t links = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto ids = grid.Of(i);
        links += ids.size();
        for (std::size_t k = 0; k < ids.size(); ++k) {
            ASSERT_NE(static_cast<std::size_t>(ids[k]), i);
            if (k > 0) {
                // Strictly less, so a node listed twice fails as well as one out of order. A grid
                // search that visited a cell twice would show up here.
                ASSERT_LT(ids[k - 1], ids[k]);
            }
            // Looks up the neighbour's own list: if i names k, k must name i.
            const auto back = grid.Of(static_cast<std::size_t>(ids[k]));
            ASSERT_TRUE(std::find(back.begin(), back.end(), static_cast<int>(i)) != back.end()) << i << " " << ids[k];
        }
    }
    // The case must actually hold links to compare, or it proves nothing.
    if (std::fabs(c.Range) >= 1) {
        EXPECT_GT(links, 0u);
    }
    // Only the range's size matters: it is squared.
    if (c.Range < 0) {
        // The positive range goes through the other search, so the grid's answer for -18 is held
        // against an independent answer for 18.
        EXPECT_EQ(AsVectors(grid, nodes.size()), AsVectors(FindNeighbourListsAllPairs(nodes, -c.Range), nodes.size()));
    }
}

// The two huge ranges divide the plane differently. 5e9 squared is 2.5e19, which is beyond 64
// bits; it links clusters at opposite ends of one axis, about 1.8e19, but not opposite corners,
// about 3.7e19. 1.5e9 is shorter than the step of about 2.1e9 from the centre to a side, so it
// links only within a cluster.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridAgainstAllPairs,
    testing::Values(RandomNetworkCase{"Uniform1500Range18", Layout::Uniform, 1500, 18, 1},
                    RandomNetworkCase{"Uniform600Range40", Layout::Uniform, 600, 40, 2},
                    RandomNetworkCase{"Uniform800Range7_5", Layout::Uniform, 800, 7.5, 3},
                    RandomNetworkCase{"Clustered1500Range1", Layout::Clustered, 1500, 1, 4},
                    RandomNetworkCase{"CellBorders18", Layout::CellBorders, 900, 18, 5},
                    RandomNetworkCase{"CellBorders17_5", Layout::CellBorders, 900, 17.5, 6},
                    RandomNetworkCase{"CellBorders18_5", Layout::CellBorders, 900, 18.5, 7},
                    RandomNetworkCase{"Negative18", Layout::Negative, 1200, 18, 8},
                    RandomNetworkCase{"Negative40", Layout::Negative, 500, 40, 9},
                    RandomNetworkCase{"Extremes18", Layout::Extremes, 400, 18, 10},
                    RandomNetworkCase{"Extremes40", Layout::Extremes, 400, 40, 11},
                    RandomNetworkCase{"ExtremesHugeRange", Layout::Extremes, 120, 5e9, 12},
                    RandomNetworkCase{"ExtremesRangeAThirdOfThePlane", Layout::Extremes, 200, 1.5e9, 13},
                    RandomNetworkCase{"ClusteredRangeZero", Layout::Clustered, 200, 0, 14},
                    RandomNetworkCase{"ClusteredRangeHalf", Layout::Clustered, 300, 0.5, 15},
                    RandomNetworkCase{"UniformNegativeRangeActsAsItsSize", Layout::Uniform, 600, -18, 16}),
    [](const testing::TestParamInfo<RandomNetworkCase>& tested) { return std::string(tested.param.Name); });

// Ties the network's records to the lists of the pair search: same ids, degrees that add up to
// DegreeSum, and one shared array. The range is not set here, so the expected 18 must match what a
// loaded network uses.
TEST(NeighbourDiscovery, CopiesCarryTheNeighboursRecordAndItsOwnArray)
{
    const std::vector<NodePosition> nodes = MakeNodes({"", Layout::Uniform, 700, 18, 21});
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);

    const NeighbourLists expected = FindNeighbourListsAllPairs(nodes, 18);
    double sum = 0;
    for (int i = 0; i < network.NodeCount; ++i) {
        SCOPED_TRACE(i);
        const Node_Attribute& node = network.Nodes[i];
        const auto ids = expected.Of(static_cast<std::size_t>(i));
        ASSERT_EQ(NeighbourIds(node), std::vector<int>(ids.begin(), ids.end()));
        ASSERT_NE(node.Neighbours, nullptr);
        sum += node.Degree;
        EXPECT_EQ(node.Mark, -1);
        // Each node's array is its own stretch of the one id array, right after the previous node's.
        if (i + 1 < network.NodeCount) {
            // With degrees 1, 2 and 1 the arrays start at entries 0, 1 and 3. A node of degree 0
            // has the same pointer as the node after it, so Degree, not the pointer, tells whether
            // there is anything to read.
            EXPECT_EQ(network.Nodes[i + 1].Neighbours, node.Neighbours + node.Degree);
        }
    }
    EXPECT_EQ(network.DegreeSum, sum);
    // Without this, a discovery that found nothing and a sum of 0 could agree with each other.
    EXPECT_GT(sum, 0);
    EXPECT_EQ(display.MemoLines().back(), Label + AverageDegreeText(sum, network.NodeCount, "."));
}
