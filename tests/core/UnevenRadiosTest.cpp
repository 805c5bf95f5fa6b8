/*
 * Checks that a link is decided at the smaller of two node ranges, where a node's range follows
 * from a seeded draw, from the first region that contains it, or from both. The helpers recompute
 * this rule on their own, and the tests hold the results of the grid search and the all-pairs
 * search against it or against each other. Further tests cover hand-placed pairs at region edges,
 * other link models at a pair's range, the search reach, refused factors and the spread of the
 * draws. The seeds are fixed, so a failure repeats.
 */
#include "support/RandomPositions.h"
#include "network/LinkModel.h"
#include "network/NeighbourLists.h"
#include "network/NodeDraw.h"
#include "network/NodeRanges.h"
#include "network/PairDraw.h"
#include "network/RangeTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

// Uneven radios and range regions: each node has a range of its own, and a
// pair is decided at the smaller of its two.

namespace {

constexpr double Range = 18.0;
// The two-sided 99.9 % normal quantile.
constexpr double Z999 = 3.2905267314919255;

PolygonShape Square(int left, int top, int side)
{
    return {{{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}}};
}

LinkModel Model(const std::string& text, std::uint64_t seed, std::vector<RangeRegion> regions = {})
{
    LinkModel model = ParseLinkModel(text);
    // Set after parsing, so that the seed and the regions given here replace whatever the parse
    // left in the model.
    model.Seed = seed;
    model.RangeRegions = std::move(regions);
    return model;
}

// The range the stated rule gives node `id`, computed here from the draw
// and the regions, not by the library's NodeRanges.
double StatedRange(const LinkModel& model, int id, const NodePosition& p)
{
    double factor = 1.0;
    for (const RangeRegion& region : model.RangeRegions)
        if (region.Area.Contains(p)) {
            // The first region in the list that contains the node wins. Without the break a later,
            // overlapping region would override it, and the nested cases would come out reversed.
            factor = region.Factor;
            break;
        }
    const double s = model.Model == LinkModel::Kind::Ranges ? model.Spread : 0.0;
    // With a spread of 0.3 and no region, a draw of 0 gives 12.6, a draw of 0.5 gives 18, and
    // draws near 1 approach 23.4. A later test compares this result with NodeRanges for exact
    // equality, so reordering the arithmetic could break it by a last digit.
    return Range * factor * (1.0 - s + 2.0 * s * NodeDraw(model.Seed, id));
}

// Every pair closer (strictly) than the smaller of its two ranges.
NeighbourLists BruteForceDisk(const std::vector<NodePosition>& nodes, const LinkModel& model)
{
    std::vector<double> ranges;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        ranges.push_back(StatedRange(model, static_cast<int>(i), nodes[i]));
    NeighbourLists lists;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            // Ranges of 12 and 20 decide the pair at 12, and a distance of exactly 12 is no link.
            // Squaring in long double keeps more digits where that type is wider than double,
            // which matters close to the limit.
            const long double pair = std::min(ranges[i], ranges[j]);
            if (j != i && SquaredDistance(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y) < pair * pair)
                lists.Ids.push_back(static_cast<int>(j));
        }
        // Pushed after the node's ids, so it marks where that node's list ends. The ids within a
        // list ascend because j does, and each link is listed from both ends.
        lists.Offsets.push_back(lists.Ids.size());
    }
    return lists;
}

// Regions over the 400-pixel square of the searches below: none; one
// inside another (the inner first, so that it wins over the outer);
// two that overlap, the shrinking one first.
std::vector<RangeRegion> Regions(const std::string& name)
{
    // The ranges become 32.4 in the inner square and 10.8 in the rest of the outer one. Swapping
    // the entries would hide the inner square, as it lies wholly inside the outer.
    if (name == "Nested")
        return {{Square(150, 150, 100), 1.8}, {Square(50, 50, 300), 0.6}};
    // The squares share the area from 180 to 220 on both axes. Nodes there take the factor 0.5,
    // hence a range of 9, because that region comes first.
    if (name == "Overlapping")
        return {{Square(0, 0, 220), 0.5}, {Square(180, 180, 220), 1.5}};
    return {};
}

struct DiskCase {
    std::string Name;
    std::string Text;
    std::string Regions;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.Name; }

class UnevenRadiosSearch : public ::testing::TestWithParam<DiskCase> {};

}  // namespace

TEST_P(UnevenRadiosSearch, GridAndAllPairsLinkByTheSmallerOfTheTwoRanges)
{
    const DiskCase& c = GetParam();
    const std::vector<NodePosition> nodes = UniformPositions(31, 1500, 400);
    const LinkModel model = Model(c.Text, 77, Regions(c.Regions));
    const NeighbourLists expected = BruteForceDisk(nodes, model);
    // Guards against an empty result, for which the comparisons below would pass without testing a
    // link.
    ASSERT_GT(expected.Links(), 0u);
    const NeighbourLists grid = FindNeighbourLists(nodes, Range, model);
    const NeighbourLists reference = FindNeighbourListsAllPairs(nodes, Range, model);
    EXPECT_EQ(reference.Offsets, expected.Offsets);
    EXPECT_EQ(reference.Ids, expected.Ids);
    EXPECT_EQ(grid.Offsets, expected.Offsets);
    EXPECT_EQ(grid.Ids, expected.Ids);
    const NeighbourSearch search(nodes, Range, model);
    // Single-node queries are sampled at every 29th node, 52 of the 1500, and must give the same
    // ids in the same order as the full lists.
    for (std::size_t i = 0; i < nodes.size(); i += 29) {
        const auto ids = expected.Of(i);
        EXPECT_EQ(search.NeighboursOf(i), std::vector<int>(ids.begin(), ids.end())) << "node " << i;
    }
}

// A spread of 0.95 lets ranges run from 0.9 to almost 35.1, so a pair's two ranges can differ
// widely. The udg cases have no spread and vary by region only. Test names may hold only letters,
// digits and underscores, which is why each case carries a name besides its model text.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnevenRadiosSearch,
    ::testing::Values(DiskCase{"Spread0", "ranges:0", ""}, DiskCase{"Spread01", "ranges:0.1", ""},
                      DiskCase{"Spread03", "ranges:0.3", ""}, DiskCase{"Spread06", "ranges:0.6", ""},
                      DiskCase{"Spread095", "ranges:0.95", ""}, DiskCase{"Spread0Nested", "ranges:0", "Nested"},
                      DiskCase{"Spread03Nested", "ranges:0.3", "Nested"},
                      DiskCase{"Spread03Overlapping", "ranges:0.3", "Overlapping"},
                      DiskCase{"UnitDiskNested", "udg", "Nested"}, DiskCase{"UnitDiskOverlapping", "udg", "Overlapping"}),
    [](const ::testing::TestParamInfo<DiskCase>& tested) { return tested.param.Name; });

TEST(UnevenRadios, NoSpreadLinksAsTheUnitDiskForAnySeed)
{
    const std::vector<NodePosition> nodes = UniformPositions(8, 3000, 500);
    const NeighbourLists disk = FindNeighbourLists(nodes, Range);
    for (const std::uint64_t seed : {0u, 1u, 12345u}) {
        // With no spread the factor is 1 - 0 + 0 times the draw, which is 1 whatever the seed.
        const NeighbourLists lists = FindNeighbourLists(nodes, Range, Model("ranges:0", seed));
        EXPECT_EQ(lists.Offsets, disk.Offsets);
        EXPECT_EQ(lists.Ids, disk.Ids);
    }
}

TEST(UnevenRadios, TheSeedDecidesTheRanges)
{
    const std::vector<NodePosition> nodes = UniformPositions(9, 1500, 400);
    const NeighbourLists one = FindNeighbourLists(nodes, Range, Model("ranges:0.3", 1));
    EXPECT_EQ(FindNeighbourLists(nodes, Range, Model("ranges:0.3", 1)).Ids, one.Ids);
    EXPECT_NE(FindNeighbourLists(nodes, Range, Model("ranges:0.3", 2)).Ids, one.Ids);
}

// Far coordinates take the exact arithmetic, a range whose square is not
// whole the rounded whole limits: both must give the stated rule.
TEST(UnevenRadios, FarCoordinatesAndFractionalRangesKeepTheRule)
{
    // Each node moves by the same amount, so the distances stay as they were. The largest
    // coordinate, about 1500000400, still fits a 32-bit int, but squares or sums of such values
    // would not.
    for (const int offset : {0, 1500000000, -1500000000}) {
        std::vector<NodePosition> nodes = UniformPositions(12, 1200, 400);
        for (NodePosition& p : nodes)
            p = {p.X + offset, p.Y + offset};
        for (const double range : {17.3, 18.0}) {
            SCOPED_TRACE("offset " + std::to_string(offset) + ", range " + std::to_string(range));
            const LinkModel model = Model("ranges:0.45", 4);
            const NeighbourLists grid = FindNeighbourLists(nodes, range, model);
            const NeighbourLists reference = FindNeighbourListsAllPairs(nodes, range, model);
            ASSERT_GT(reference.Links(), 0u);
            EXPECT_EQ(grid.Offsets, reference.Offsets);
            EXPECT_EQ(grid.Ids, reference.Ids);
        }
    }
}

// A few nodes placed by hand about the regions' edges and overlaps.
struct RegionCase {
    std::string Name;
    std::vector<RangeRegion> Regions;
    NodePosition A;
    NodePosition B;
    bool Linked;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.Name; }

class RangeRegionPairs : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RangeRegionPairs, ThePairIsDecidedAtItsNodesRegionRanges)
{
    const RegionCase& c = GetParam();
    const std::vector<NodePosition> nodes{c.A, c.B};
    const LinkModel model = Model("udg", 0, c.Regions);
    // A link is counted from both its ends, so one linked pair gives 2.
    EXPECT_EQ(FindNeighbourLists(nodes, Range, model).Links(), c.Linked ? 2u : 0u);
    EXPECT_EQ(FindNeighbourListsAllPairs(nodes, Range, model).Links(), c.Linked ? 2u : 0u);
}

// A link needs a distance strictly below the pair's range. BothInside has 30 against 36 and links;
// JustOutsideKeepsTheRange has one node at 18 and the other at 36, and 30 is beyond 18.
// InnerFirstShrinks puts both nodes in the small square at 9, too short for 20, while the reversed
// list gives them 36. OneEndGrownOnly has 54 and 18 for a distance of 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeRegionPairs,
    ::testing::Values(
        // 30 apart: linked only when both have twice the range of 18.
        RegionCase{"BothInside", {{Square(0, 0, 100), 2.0}}, {40, 50}, {70, 50}, true},
        RegionCase{"OnTheEdgeIsInside", {{Square(0, 0, 100), 2.0}}, {0, 50}, {30, 50}, true},
        RegionCase{"OnACornerIsInside", {{Square(0, 0, 100), 2.0}}, {100, 100}, {70, 100}, true},
        RegionCase{"JustOutsideKeepsTheRange", {{Square(0, 0, 100), 2.0}}, {101, 50}, {71, 50}, false},
        // 20 apart, in a small square inside a large one: the first in the list decides.
        RegionCase{"InnerFirstShrinks", {{Square(40, 40, 40), 0.5}, {Square(0, 0, 100), 2.0}}, {50, 60}, {70, 60}, false},
        RegionCase{"OuterFirstGrows", {{Square(0, 0, 100), 2.0}, {Square(40, 40, 40), 0.5}}, {50, 60}, {70, 60}, true},
        // One node grown, the other not: the smaller range decides.
        RegionCase{"OneEndGrownOnly", {{Square(0, 0, 50), 3.0}}, {45, 10}, {70, 10}, false},
        // 10 apart, both shrunk to 9 within one region.
        RegionCase{"ShrunkBelowTheDistance", {{Square(0, 0, 100), 0.5}}, {20, 20}, {30, 20}, false},
        RegionCase{"ShrunkAboveTheDistance", {{Square(0, 0, 100), 0.5}}, {20, 20}, {28, 20}, true}),
    [](const ::testing::TestParamInfo<RegionCase>& tested) { return tested.param.Name; });

// The other models apply their rule at the pair's range: a quasi unit disk
// whose grey zone never links links below α times the smaller range, one
// whose grey zone always links below the smaller range.
TEST(RangeRegions, QuasiUnitDiskDecidesAtThePairRange)
{
    const std::vector<NodePosition> nodes = UniformPositions(41, 1500, 400);
    for (const std::string text : {"qudg:0.5:0", "qudg:0.5:1"}) {
        SCOPED_TRACE(text);
        const LinkModel model = Model(text, 3, Regions("Overlapping"));
        // When the grey zone never links, the rule is a plain disk of half the pair's range, 9 for
        // two nodes outside the regions. When it always links, it is a disk of the whole range.
        const double share = text == "qudg:0.5:0" ? 0.5 : 1.0;
        std::vector<double> ranges;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            ranges.push_back(StatedRange(model, static_cast<int>(i), nodes[i]) * share);
        NeighbourLists expected;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                // Scaling both ranges by the same positive share before taking the minimum equals
                // scaling the pair's range itself.
                const long double pair = std::min(ranges[i], ranges[j]);
                if (j != i && SquaredDistance(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y) < pair * pair)
                    expected.Ids.push_back(static_cast<int>(j));
            }
            expected.Offsets.push_back(expected.Ids.size());
        }
        ASSERT_GT(expected.Links(), 0u);
        const NeighbourLists grid = FindNeighbourLists(nodes, Range, model);
        EXPECT_EQ(grid.Offsets, expected.Offsets);
        EXPECT_EQ(grid.Ids, expected.Ids);
    }
}

TEST(RangeRegions, LogNormalShadowingDrawsAtThePairRange)
{
    const std::vector<NodePosition> nodes = UniformPositions(43, 1500, 400);
    const LinkModel model = Model("lognormal:4:3", 6, Regions("Nested"));
    const NeighbourLists grid = FindNeighbourLists(nodes, Range, model);
    const NeighbourLists reference = FindNeighbourListsAllPairs(nodes, Range, model);
    EXPECT_EQ(grid.Offsets, reference.Offsets);
    EXPECT_EQ(grid.Ids, reference.Ids);
    std::size_t decided = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double ri = StatedRange(model, static_cast<int>(i), nodes[i]);
        // Each pair is visited once with the lower id first, and the draw below is asked for in
        // that order.
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            const double pair = std::min(ri, StatedRange(model, static_cast<int>(j), nodes[j]));
            const double d = std::sqrt(static_cast<double>(SquaredDistance(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y)));
            // At a distance equal to the pair's range the logarithm is 0 and the chance 0.5; at
            // twice the range it is about 0.012. Nodes at the same place give a logarithm of minus
            // infinity and a chance of 1.
            const double chance = 0.5 * std::erfc(10.0 * 3.0 * std::log10(d / pair) / 4.0 / std::sqrt(2.0));
            const double draw = PairDraw(6, static_cast<int>(i), static_cast<int>(j));
            // A chance of 1e-5 is reached at about 3.7 times the pair's range, so far pairs are
            // skipped here and only compared between the two searches above.
            if (chance < 1e-5 || std::fabs(draw - chance) < 1e-9)
                continue;  // beyond the cut, or too near the draw to tell in another arithmetic
            const auto ids = grid.Of(i);
            // The binary search relies on the ids of a node being in ascending order.
            ASSERT_EQ(std::binary_search(ids.begin(), ids.end(), static_cast<int>(j)), draw < chance)
                << i << " and " << j << ", " << d << " apart at a pair range of " << pair;
            ++decided;
        }
    }
    // Shows that the skips above left enough pairs for the check to mean something.
    EXPECT_GT(decided, 10000u);
}

TEST(RangeRegions, ReachGrowsWithTheLargestFactorAndTheSpread)
{
    EXPECT_DOUBLE_EQ(LinkReach(Model("ranges:0.3", 0), Range), 1.3 * Range);
    // A region that only shrinks leaves the reach at 18, because nodes outside it keep the full
    // range.
    EXPECT_DOUBLE_EQ(LinkReach(Model("udg", 0, {{Square(0, 0, 10), 0.5}}), Range), Range);
    // The largest factor counts even though the first region covers the same square and would win
    // for every node in it. The reach is an upper bound here: 1.3 * 1.5 * 18 = 35.1.
    EXPECT_DOUBLE_EQ(LinkReach(Model("ranges:0.3", 0, {{Square(0, 0, 10), 0.5}, {Square(0, 0, 10), 1.5}}), Range),
                     1.3 * 1.5 * Range);
    EXPECT_DOUBLE_EQ(LinkReach(Model("lognormal:6", 0, {{Square(0, 0, 10), 2.0}}), Range),
                     LinkReach(Model("lognormal:6", 0), 2.0 * Range));
}

TEST(RangeRegions, AFactorThatIsNotPositiveIsRefused)
{
    const std::vector<NodePosition> nodes{{1, 1}, {5, 5}};
    // NaN compares false with everything, so a check of the form factor <= 0 would let it through.
    for (const double factor : {0.0, -1.0, std::nan("")})
        EXPECT_THROW(FindNeighbourLists(nodes, Range, Model("udg", 0, {{Square(0, 0, 10), factor}})), LinkModelError)
            << factor;
}

// Node ranges uniform over [r (1 - s), r (1 + s)): within the bounds,
// reaching near both, their mean and their tenths as a uniform draw's, each
// within its 99.9 % interval.
TEST(NodeDraw, RangesAreUniformOverTheSpread)
{
    constexpr int count = 100000;
    const std::vector<NodePosition> nodes(count, NodePosition{0, 0});
    for (const double spread : {0.1, 0.3, 0.9}) {
        SCOPED_TRACE(spread);
        LinkModel model = Model("ranges:0.5", 2024);
        // Replaces the parsed 0.5. The text serves to select the uneven-radios model, without
        // which StatedRange would ignore the spread.
        model.Spread = spread;
        const std::vector<double> ranges = NodeRanges(model, nodes, Range);
        ASSERT_EQ(ranges.size(), static_cast<std::size_t>(count));
        const double low = Range * (1 - spread);
        const double width = 2 * Range * spread;
        double sum = 0.0;
        std::vector<int> tenths(10, 0);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            ASSERT_EQ(ranges[i], StatedRange(model, static_cast<int>(i), nodes[i])) << "node " << i;
            ASSERT_GE(ranges[i], low);
            ASSERT_LT(ranges[i], low + width);
            sum += ranges[i];
            // Rounding can bring a range just below the upper bound to a quotient of 10, which
            // would index past the last tenth; the minimum keeps it in slot 9.
            ++tenths[static_cast<std::size_t>(std::min(9.0, std::floor((ranges[i] - low) / width * 10)))];
        }
        const auto [fewest, most] = std::minmax_element(ranges.begin(), ranges.end());
        // Out of 100000 uniform draws, the chance that none falls in the lowest thousandth is
        // about e to the power -100, and the same holds for the highest.
        EXPECT_LT(*fewest, low + width * 1e-3);
        EXPECT_GT(*most, low + width * (1 - 1e-3));
        const double n = count;
        // A uniform value has variance width² / 12, so the mean of n values has a standard
        // deviation of width / sqrt(12 n). At a spread of 0.3 the tolerance is about 0.032.
        EXPECT_NEAR(sum / n, Range, Z999 * width / std::sqrt(12.0 * n));
        // The count in a tenth is binomial with p = 0.1, giving a standard deviation of about 95
        // and a tolerance of about 312 around 10000.
        for (const int tenth : tenths)
            EXPECT_NEAR(tenth, n / 10, Z999 * std::sqrt(n * 0.1 * 0.9));
    }
}

TEST(NodeDraw, DependsOnTheSeedAndTheIdAndIsNotThePairDraw)
{
    EXPECT_EQ(NodeDraw(7, 3), NodeDraw(7, 3));
    EXPECT_NE(NodeDraw(7, 3), NodeDraw(8, 3));
    EXPECT_NE(NodeDraw(7, 3), NodeDraw(7, 4));
    // A pair of equal ids is the closest match to a node's draw, so a shared formula would show up
    // here. Id 0 is tried as well, since a zero can drop out of a mixing step.
    EXPECT_NE(NodeDraw(7, 3), PairDraw(7, 3, 3));
    EXPECT_NE(NodeDraw(7, 0), PairDraw(7, 0, 0));
}

TEST(NodeRanges, EveryNodeKeepsTheRangeWithoutSpreadOrRegions)
{
    const std::vector<NodePosition> nodes{{1, 1}, {5, 5}};
    // An empty result stands for one common range, so code that uses it must not index it by node
    // without checking.
    EXPECT_TRUE(NodeRanges(Model("ranges:0", 3), nodes, Range).empty());
    EXPECT_TRUE(NodeRanges(Model("qudg:0.5", 3), nodes, Range).empty());
    // Regions: every model's nodes have their own ranges, with no spread but that of uneven radios.
    const std::vector<double> ranges = NodeRanges(Model("lognormal:6", 3, {{Square(0, 0, 2), 1.5}}), nodes, Range);
    // Node (1, 1) lies in the square and gets 27, while (5, 5) lies outside and keeps 18. Once a
    // region exists, the result holds an entry for unaffected nodes too.
    EXPECT_EQ(ranges, (std::vector<double>{1.5 * Range, Range}));
}
