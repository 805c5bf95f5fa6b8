/*
 * Link models are checked from the outside: a text is parsed into a model, the model and a set of
 * node positions give neighbour lists, and those lists are held against something worked out
 * separately. Random models are judged by counting links over many pairs and by repeating the draw
 * of a pair, while the grid search is judged against a search over all pairs. Looking up a link
 * needs ascending ids, so the statistical tests check order and symmetry before they collect
 * pairs. Positions and links come from fixed seeds, so a statistical check does not pass on one
 * run and fail on the next.
 */
#include "support/RandomPositions.h"
#include "network/LinkModel.h"
#include "network/LinkRule.h"
#include "network/NeighbourLists.h"
#include "network/PairDraw.h"
#include "network/RangeTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

// The link models: what they read, which pairs they link, and how often.

namespace {

// A whole number with a whole square, 324, so the usual cases compare whole squared distances with
// a whole limit. Cases that need a fractional range bring their own.
constexpr double Range = 18.0;
// The two-sided 99.9 % normal quantile.
constexpr double Z999 = 3.2905267314919255;

// A text and the full form it is written back in. A parameter left out shows up with its default:
// "qudg:0.7" reads back with 0.5 added, "lognormal:6" with 3.
struct ParseCase {
    std::string Text;
    std::string ReadsBack;  // empty: refused
};

// The log-normal bound is on the ratio, so both parameters can break it. With the default ETA of
// 3, 18.9336 / 3 = 6.3112 passes and 18.934 / 3 = 6.3113 does not; with SIGMA 6, 6 / 0.9507 =
// 6.3111 passes and 6 / 0.95 = 6.3158 does not.
const ParseCase ParseCases[] = {
    {"udg", "udg"},
    {"qudg:0.7", "qudg:0.7:0.5"},
    {"qudg:0.5:0.25", "qudg:0.5:0.25"},
    {"qudg:1", "qudg:1:0.5"},
    {"qudg:0.6:linear", "qudg:0.6:linear"},
    {"qudg:0.6:0", "qudg:0.6:0"},
    {"lognormal:6", "lognormal:6:3"},
    {"lognormal:4.5:2", "lognormal:4.5:2"},
    {"ranges:0.3", "ranges:0.3"},
    {"ranges:0", "ranges:0"},
    {"ranges:0.999", "ranges:0.999"},
    {"ranges", ""},
    {"ranges:", ""},
    {"ranges:1", ""},
    {"ranges:1.5", ""},
    {"ranges:-0.1", ""},
    {"ranges:nan", ""},
    {"ranges:inf", ""},
    {"ranges:x", ""},
    {"ranges:0.3:1", ""},
    {"", ""},
    {"disk", ""},
    {"udg:1", ""},
    {"qudg", ""},
    {"qudg:0", ""},
    {"qudg:1.5", ""},
    {"qudg:-0.2", ""},
    {"qudg:0.7:1.2", ""},
    {"qudg:0.7:square", ""},
    {"qudg:0.7:0.5:1", ""},
    {"qudg:x", ""},
    {"qudg:0.7:", ""},
    {"lognormal", ""},
    {"lognormal:0", ""},
    {"lognormal:6:0", ""},
    {"lognormal:6:-1", ""},
    {"lognormal:nan", ""},
    {"lognormal:inf", ""},
    {"lognormal:6:3:1", ""},
    // A reach of at most 1000 ranges: SIGMA / ETA at most 6.3112.
    {"lognormal:6:1", "lognormal:6:1"},
    {"lognormal:6.3112:1", "lognormal:6.3112:1"},
    {"lognormal:6.3113:1", ""},
    {"lognormal:18.9336", "lognormal:18.9336:3"},
    {"lognormal:18.934", ""},
    {"lognormal:6:0.9507", "lognormal:6:0.9507"},
    {"lognormal:6:0.95", ""},
    {"lognormal:30", ""},
    {"lognormal:1000", ""},
    {"lognormal:1e308", ""},
    {"lognormal:6:1e-300", ""},
    {"lognormal:1e300:1e-300", ""},  // a ratio past the doubles
};

// The instantiation registers this suite under the prefix "Cases/", which keeps it apart from the
// plain TEST further down that uses the same suite name.
class LinkModelParse : public ::testing::TestWithParam<ParseCase> {};

// The chance that a standard normal value exceeds x: 0.5 at 0, about 0.0005 at Z999. Using erfc
// keeps small tails precise, where one minus the distribution function would lose digits to
// cancellation.
double NormalTail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }

// Every unordered pair within `reach` of each other, with whether the model linked it.
struct JudgedPair {
    double Distance;
    bool Linked;
    // The smaller index of the two: PairsWithin takes a pair only from the side where the other id
    // is larger, so I < J holds.
    int I;
    int J;
};

// A binary search, so the list must ascend; on an unsorted list a link that is there could be
// missed.
bool Contains(const NeighbourLists& lists, int node, int other)
{
    const auto ids = lists.Of(static_cast<std::size_t>(node));
    return std::binary_search(ids.begin(), ids.end(), other);
}

// The candidates come from a plain distance search, not from the model, so unlinked pairs are
// recorded too. Callers pass a reach beyond the model's own, otherwise a link that is too long
// would go unseen.
std::vector<JudgedPair> PairsWithin(const std::vector<NodePosition>& nodes, double reach, const NeighbourLists& linked)
{
    const NeighbourLists near = FindNeighbourLists(nodes, reach);
    std::vector<JudgedPair> pairs;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const int j : near.Of(i))
            if (static_cast<std::size_t>(j) > i)
                pairs.push_back({std::sqrt(static_cast<double>(SquaredDistance(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y))),
                                 Contains(linked, static_cast<int>(i), j), static_cast<int>(i), j});
    return pairs;
}

// The pairs of [low, high) linked as often as `chance` says, within the 99.9 % interval
// of a sum of independent draws; returns how many pairs the bin held.
std::size_t ExpectLinkedAsOftenAsChance(const std::vector<JudgedPair>& pairs, double low, double high,
                                        double (*chance)(double))
{
    // Every pair has its own chance, so the count is a sum of unlike yes-or-no draws: its mean is
    // the sum of p and its variance the sum of p(1 - p). For 1000 pairs at p = 0.3 that is 300 and
    // 210, which allows a deviation of 3.29 · 14.5, about 48 links.
    double expected = 0.0;
    double variance = 0.0;
    double linked = 0.0;
    std::size_t count = 0;
    for (const JudgedPair& pair : pairs) {
        // Half open, so a pair on the edge between two neighbouring bins is counted in the upper
        // one alone.
        if (pair.Distance < low || pair.Distance >= high)
            continue;
        const double p = chance(pair.Distance);
        expected += p;
        variance += p * (1.0 - p);
        linked += pair.Linked ? 1.0 : 0.0;
        ++count;
    }
    // The small addend covers rounding when the variance is zero, as when every p is 0 or 1. An
    // empty bin passes as 0 against 0, so a caller who needs evidence must check the returned
    // count.
    EXPECT_NEAR(linked, expected, Z999 * std::sqrt(variance) + 1e-9)
        << "distances [" << low << ", " << high << ") over " << count << " pairs";
    return count;
}

// The ASSERTs here leave this helper only; the calling test goes on after a failure.
void ExpectAscendingAndSymmetric(const NeighbourLists& lists)
{
    // Offsets holds one entry more than there are nodes. Adding 1 to i, rather than subtracting 1
    // from the size, keeps an empty vector from wrapping around.
    for (std::size_t i = 0; i + 1 < lists.Offsets.size(); ++i) {
        const auto ids = lists.Of(i);
        // Being sorted still permits equal neighbours, so duplicates need the second search.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) && std::adjacent_find(ids.begin(), ids.end()) == ids.end())
            << "node " << i;
        for (const int j : ids) {
            ASSERT_NE(static_cast<std::size_t>(j), i);
            ASSERT_TRUE(Contains(lists, j, static_cast<int>(i))) << i << " lists " << j << " but not the reverse";
        }
    }
}

// The text has no place for a seed, so it is set after parsing. Text that is refused throws out of
// here and fails the test that asked for it.
LinkModel Parsed(const std::string& text, std::uint64_t seed)
{
    LinkModel model = ParseLinkModel(text);
    model.Seed = seed;
    return model;
}

}  // namespace

TEST_P(LinkModelParse, ReadsBackOrRefuses)
{
    const ParseCase& c = GetParam();
    if (c.ReadsBack.empty()) {
        EXPECT_THROW(ParseLinkModel(c.Text), LinkModelError);
        return;
    }
    const LinkModel model = ParseLinkModel(c.Text);
    EXPECT_EQ(LinkModelText(model), c.ReadsBack);
    // Equal text shows the written form; parsing it again and comparing models shows that nothing
    // the comparison looks at was lost in writing, such as digits of a parameter.
    EXPECT_EQ(ParseLinkModel(LinkModelText(model)), model);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkModelParse, ::testing::ValuesIn(ParseCases));

// A model's text comes from the command line or from a sweep table's links
// column; what is wrong with it is quoted as every reader quotes bad text.
struct QuotedCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::string Text;
    // A fragment the error must contain, not the whole message.
    std::string Message;
};

// The NUL case gives its length, since a string built from the pointer alone would end at "di".
// The literal with 0.\x1b is split because a hex escape takes in every hex digit that follows, and
// the 5 would become part of it. The long number is 5000 sevens and an x, hence 5001 characters.
// For a bad number only the field is quoted, not the model name before it.
const QuotedCase QuotedCases[] = {
    {"UnknownPlain", "disk", "unknown link model \"disk\": the models are"},
    {"UnknownWithEscape", "\x1b[31mdisk", "unknown link model \"\\x1B[31mdisk\": the models are"},
    {"UnknownWithNul", std::string("di\0sk", 5), "unknown link model \"di\\x00sk\": the models are"},
    {"UnknownLong", std::string(100000, 'q'), "unknown link model \"qqqqqqqqqqqqqqqqqqqqqqqq...\" (100000 characters): the models are"},
    {"NumberWithEscape", "qudg:0.\x1b" "5", "ALPHA must be a number, not \"0.\\x1B5\""},
    {"NumberLong", "lognormal:" + std::string(5000, '7') + "x", "SIGMA must be a number, not \"777777777777777777777777...\" (5001 characters)"},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of QuotedCase. Without
// it a failure could print the raw control characters or the huge text itself.
void PrintTo(const QuotedCase& c, std::ostream* out) { *out << c.Name; }

class LinkModelQuoting : public testing::TestWithParam<QuotedCase> {};

TEST_P(LinkModelQuoting, QuotesTheBadTextEscapedAndCut)
{
    const QuotedCase& c = GetParam();
    try {
        ParseLinkModel(c.Text);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // and fails the test as well.
        ADD_FAILURE() << "accepted";
    } catch (const LinkModelError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        // With inputs of up to 100000 characters, this shows that the text was cut everywhere in
        // the message, not just in the fragment looked for.
        EXPECT_LT(message.size(), 300u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkModelQuoting, ::testing::ValuesIn(QuotedCases),
                         [](const testing::TestParamInfo<QuotedCase>& tested) { return std::string(tested.param.Name); });

TEST(LinkModelParse, AReachPastTheBoundIsRefusedNamingIt)
{
    // Ratios of about 333, 6e300 and 6.33: two far past the bound and one just over it, which must
    // all give the same explanation. The final check uses a range of 1, so the reach it gets is
    // already counted in ranges.
    for (const std::string text : {"lognormal:1000", "lognormal:6:1e-300", "lognormal:19:3"}) {
        try {
            ParseLinkModel(text);
            ADD_FAILURE() << text << " is accepted";
        } catch (const LinkModelError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("at most 1000 ranges"), std::string::npos) << message;
            EXPECT_NE(message.find("SIGMA / ETA must be at most 6.3112"), std::string::npos) << message;
        }
    }
    // The bound as the message gives it is the reach's own: just under it, the reach is just under 1000 ranges.
    EXPECT_NEAR(LinkReach(ParseLinkModel("lognormal:6.3112:1"), 1.0), MostLogNormalReach, 0.1);
}

TEST(LinkReach, UnitDisksReachTheRangeAndShadowingReachesWhereTheChanceFallsToTheCut)
{
    EXPECT_EQ(LinkReach(ParseLinkModel("udg"), Range), Range);
    EXPECT_EQ(LinkReach(ParseLinkModel("qudg:0.5:linear"), Range), Range);
    EXPECT_EQ(LinkReach(ParseLinkModel("ranges:0"), Range), Range);
    // The reach is (1 + 0.4) · 18 = 25.2. The product may round differently inside LinkReach, so
    // this compares to within a few units in the last place where the lines above ask for
    // equality.
    EXPECT_DOUBLE_EQ(LinkReach(ParseLinkModel("ranges:0.4"), Range), 1.4 * Range);
    for (const std::string text : {"lognormal:6", "lognormal:2:4", "lognormal:10:2"}) {
        const LinkModel model = ParseLinkModel(text);
        const double reach = LinkReach(model, Range);
        // Puts the reach back into the chance formula: the tail there must equal the cut, which
        // shows the reach to be the inverse of the chance.
        EXPECT_NEAR(NormalTail(10.0 * model.Eta * std::log10(reach / Range) / model.Sigma), LogNormalCut, 1e-9) << text;
        const LinkRule rule(model, Range);
        // Chance takes a squared distance. Growing the square by 0.0001 moves the distance by
        // about 0.00005 of itself, just beyond the reach, where the chance must be exactly 0
        // although the normal tail is still positive.
        EXPECT_EQ(rule.Chance(static_cast<long double>(reach) * reach * 1.0001L), 0.0) << text;
    }
}

TEST(PairDraw, IsSymmetricAndDependsOnTheSeedAndBothIds)
{
    // A link must come out the same from either end, so swapping the ids may not change the draw.
    EXPECT_EQ(PairDraw(7, 3, 11), PairDraw(7, 11, 3));
    EXPECT_NE(PairDraw(7, 3, 11), PairDraw(8, 3, 11));
    EXPECT_NE(PairDraw(7, 3, 11), PairDraw(7, 3, 12));
    EXPECT_NE(PairDraw(7, 3, 11), PairDraw(7, 4, 11));
    for (int k = 0; k < 1000; ++k) {
        const double draw = PairDraw(1, k, k + 1);
        ASSERT_GE(draw, 0.0);
        // A pair is linked when its draw is below its chance. Draws in [0, 1) therefore make a
        // chance of 1 link without exception and a chance of 0 link nothing; a draw of exactly 1
        // would break the first.
        ASSERT_LT(draw, 1.0);
    }
}

// About 40,000 nodes at density 0.04: some 300,000 pairs in the grey zone of qudg:0.5.
class LinkStatistics : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so its tests share one large field and only
    // read it.
    static void SetUpTestSuite() { nodes_ = new std::vector<NodePosition>(UniformPositions(20261217, 40000, 1000)); }
    static void TearDownTestSuite()
    {
        delete nodes_;
        nodes_ = nullptr;
    }
    // Valid only between the suite's set-up and tear-down, as the pointer is null outside them.
    static const std::vector<NodePosition>& Nodes() { return *nodes_; }

private:
    static inline std::vector<NodePosition>* nodes_ = nullptr;
};

TEST_F(LinkStatistics, QuasiUnitDiskLinksTheInnerDiskNeverTheRangeAndTheGreyZoneAtItsChance)
{
    const NeighbourLists lists = FindNeighbourLists(Nodes(), Range, Parsed("qudg:0.5:0.3", 5));
    ExpectAscendingAndSymmetric(lists);
    // Collects pairs up to twice the range, so the branch for distances at or past the range has
    // pairs to judge.
    const std::vector<JudgedPair> pairs = PairsWithin(Nodes(), 2 * Range, lists);
    std::size_t grey = 0;
    std::size_t linked = 0;
    for (const JudgedPair& pair : pairs) {
        if (pair.Distance < 0.5 * Range) {
            ASSERT_TRUE(pair.Linked) << "a pair " << pair.Distance << " apart";
        } else if (pair.Distance >= Range) {
            ASSERT_FALSE(pair.Linked) << "a pair " << pair.Distance << " apart";
        } else {
            ++grey;
            linked += pair.Linked ? 1 : 0;
        }
    }
    // Guards the division below and keeps the check sharp: with 100000 pairs the allowed deviation
    // from 0.3 is 3.29 · sqrt(0.21 / 100000), about 0.005.
    ASSERT_GE(grey, 100000u);
    const double n = static_cast<double>(grey);
    EXPECT_NEAR(static_cast<double>(linked) / n, 0.3, Z999 * std::sqrt(0.3 * 0.7 / n)) << grey << " grey pairs";
}

TEST_F(LinkStatistics, LinearQuasiUnitDiskFallsFromOneToNoneAcrossTheGreyZone)
{
    const NeighbourLists lists = FindNeighbourLists(Nodes(), Range, Parsed("qudg:0.4:linear", 9));
    ExpectAscendingAndSymmetric(lists);
    const std::vector<JudgedPair> pairs = PairsWithin(Nodes(), Range * 1.5, lists);
    for (const JudgedPair& pair : pairs) {
        if (pair.Distance < 0.4 * Range) {
            ASSERT_TRUE(pair.Linked) << "a pair " << pair.Distance << " apart";
        }
        if (pair.Distance >= Range) {
            ASSERT_FALSE(pair.Linked) << "a pair " << pair.Distance << " apart";
        }
    }
    // Static, so the lambdas below can use it without a capture; with a capture they could not
    // turn into the plain function pointer the helper takes. The chance falls from 1 at 7.2 to 0
    // at 18, and is 5.4 / 10.8 = 0.5 at 12.6.
    static const auto chance = [](double d) { return (Range - d) / (Range - 0.4 * Range); };
    constexpr int bins = 10;
    for (int b = 0; b < bins; ++b) {
        const double low = 0.4 * Range + (0.6 * Range) * b / bins;
        // The same expression as the low edge of the next bin, so rounding leaves no gap or
        // overlap between bins.
        const double high = 0.4 * Range + (0.6 * Range) * (b + 1) / bins;
        // The unary plus turns the lambda into a function pointer. The count must be large, since
        // a bin with few pairs would pass without showing much.
        EXPECT_GT(ExpectLinkedAsOftenAsChance(pairs, low, high, +[](double d) { return chance(d); }), 1000u);
    }
}

TEST_F(LinkStatistics, LogNormalShadowingLinksEachDistanceAtItsChance)
{
    const LinkModel model = Parsed("lognormal:4:3", 3);
    const NeighbourLists lists = FindNeighbourLists(Nodes(), Range, model);
    ExpectAscendingAndSymmetric(lists);
    const double reach = LinkReach(model, Range);
    const std::vector<JudgedPair> pairs = PairsWithin(Nodes(), reach * 1.1, lists);
    // The chance is 0.5 at the range itself, where the logarithm is 0, and about 0.012 at twice
    // the range, where the argument is 30 · 0.301 / 4 = 2.26. At distance 0 the logarithm is minus
    // infinity and the chance 1.
    static const auto chance = [](double d) { return NormalTail(10.0 * 3.0 * std::log10(d / Range) / 4.0); };
    // Bins out to three ranges, where each still expects hundreds of links, then the tail to the reach.
    constexpr int bins = 15;
    // Bins of 54 / 15 = 3.6 each. Their counts are not checked, unlike in the linear test.
    for (int b = 0; b < bins; ++b)
        ExpectLinkedAsOftenAsChance(pairs, 3 * Range * b / bins, 3 * Range * (b + 1) / bins, +[](double d) { return chance(d); });
    ExpectLinkedAsOftenAsChance(pairs, 3 * Range, reach, +[](double d) { return chance(d); });
    // Each pair's fate is its own draw against the chance at its distance.
    for (const JudgedPair& pair : pairs) {
        // The seed must be the one the model was given above, or the draws repeated here would not
        // be those behind the links.
        const double draw = PairDraw(3, pair.I, pair.J);
        const double p = chance(pair.Distance);
        // Leaves out pairs whose draw is so close to the chance that rounding in either
        // computation could decide the outcome, and those past the reach, where the cut overrides
        // the draw.
        if (pair.Distance < reach && std::fabs(draw - p) > 1e-12) {
            ASSERT_EQ(pair.Linked, draw < p) << pair.I << " and " << pair.J << ", " << pair.Distance << " apart";
        }
    }
    for (const JudgedPair& pair : pairs)
        if (pair.Distance >= reach) {
            ASSERT_FALSE(pair.Linked) << "a pair " << pair.Distance << " apart, beyond the reach " << reach;
        }
    // Links reach past the range, as shadowing lets them.
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [](const JudgedPair& p) { return p.Linked && p.Distance > 1.3 * Range; }));
}

struct ModelCase {
    std::string Text;
    // Places the nodes and nothing else; the links are drawn with seeds 42 and 43 in the test.
    std::uint32_t Seed;
    int Nodes;
    int Side;
};

class LinkModelSearch : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LinkModelSearch, GridGivesTheAllPairsLinksAndTheSeedDecides)
{
    const ModelCase& c = GetParam();
    const std::vector<NodePosition> nodes = UniformPositions(c.Seed, c.Nodes, c.Side);
    const LinkModel model = Parsed(c.Text, 42);
    const NeighbourLists grid = FindNeighbourLists(nodes, Range, model);
    const NeighbourLists reference = FindNeighbourListsAllPairs(nodes, Range, model);
    // Equal offsets and ids mean the same neighbours in the same order for every node, a stricter
    // check than equal link counts.
    EXPECT_EQ(grid.Offsets, reference.Offsets);
    EXPECT_EQ(grid.Ids, reference.Ids);
    ExpectAscendingAndSymmetric(grid);
    // A second search with the same seed must repeat the links exactly, so a draw may not depend
    // on what was searched before.
    const NeighbourLists again = FindNeighbourLists(nodes, Range, model);
    EXPECT_EQ(again.Ids, grid.Ids);
    // A unit disk links by distance alone, so another seed would change nothing and the inequality
    // would fail.
    if (!model.IsUnitDisk()) {
        const NeighbourLists otherSeed = FindNeighbourLists(nodes, Range, Parsed(c.Text, 43));
        EXPECT_NE(otherSeed.Ids, grid.Ids);
    }
    const NeighbourSearch search(nodes, Range, model);
    // Samples every 37th node, 41 of 1500, to compare the one-node query with the full lists at
    // little cost.
    for (std::size_t i = 0; i < nodes.size(); i += 37) {
        const auto expected = grid.Of(i);
        EXPECT_EQ(search.NeighboursOf(i), std::vector<int>(expected.begin(), expected.end())) << "node " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkModelSearch,
                         ::testing::Values(ModelCase{"udg", 1, 1500, 300}, ModelCase{"qudg:0.7", 2, 1500, 300},
                                           ModelCase{"qudg:0.3:linear", 3, 1500, 300}, ModelCase{"lognormal:6", 4, 1500, 600},
                                           ModelCase{"lognormal:3:2", 5, 1200, 400}, ModelCase{"ranges:0.3", 7, 1500, 300},
                                           ModelCase{"ranges:0.8", 8, 1500, 300},
                                           // Spread thin: the sparse grid.
                                           ModelCase{"lognormal:6", 6, 2000, 20000}));

// The search settles pairs in whole numbers where it can: coordinates beyond
// 2^30 must take the exact arithmetic, and a range whose square is not whole
// must round its thresholds without moving a pair across them.
struct SearchEdgeCase {
    std::string Name;
    std::string Text;
    // Within the test the plain name Range still means the constant 18.0, so c.Range must be used
    // throughout. At 17.3 the square is 299.29: a squared distance of 299 lies inside and 300
    // outside.
    double Range;
    // The size used, 1.5 billion, is beyond 2^30 = 1,073,741,824 yet leaves room below the largest
    // int, so the shift itself does not overflow. Distances stay as they were.
    int Offset;  // added to every coordinate
};

class LinkModelSearchEdges : public ::testing::TestWithParam<SearchEdgeCase> {};

TEST_P(LinkModelSearchEdges, GridGivesTheAllPairsLinks)
{
    const SearchEdgeCase& c = GetParam();
    std::vector<NodePosition> nodes = UniformPositions(11, 1200, 400);
    for (NodePosition& p : nodes)
        p = {p.X + c.Offset, p.Y + c.Offset};
    const LinkModel model = Parsed(c.Text, 7);
    const NeighbourLists grid = FindNeighbourLists(nodes, c.Range, model);
    const NeighbourLists reference = FindNeighbourListsAllPairs(nodes, c.Range, model);
    // Two empty results would agree as well, so the case must have links before the comparison
    // means anything.
    ASSERT_GT(reference.Links(), 0u);
    EXPECT_EQ(grid.Offsets, reference.Offsets);
    EXPECT_EQ(grid.Ids, reference.Ids);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkModelSearchEdges,
    ::testing::Values(SearchEdgeCase{"QudgFarCoordinates", "qudg:0.7", 18.0, 1500000000},
                      SearchEdgeCase{"QudgLinearFarCoordinates", "qudg:0.6:linear", 18.0, -1500000000},
                      SearchEdgeCase{"LogNormalFarCoordinates", "lognormal:5", 18.0, 1500000000},
                      SearchEdgeCase{"QudgFractionalRange", "qudg:0.55", 17.3, 0},
                      SearchEdgeCase{"LogNormalFractionalRange", "lognormal:4:2.5", 16.7, 0},
                      SearchEdgeCase{"RangesFarCoordinates", "ranges:0.4", 18.0, 1500000000},
                      SearchEdgeCase{"RangesFractionalRange", "ranges:0.3", 17.3, 0},
                      // A range below a pixel and a reach of 700 ranges: cells as wide as the
                      // stencil's widest allows rather than one pixel.
                      SearchEdgeCase{"LogNormalReachFarBeyondTheRange", "lognormal:6:1", 0.4, 0}),
    [](const ::testing::TestParamInfo<SearchEdgeCase>& tested) { return tested.param.Name; });

// Pairs exactly on a quasi unit disk's thresholds: "closer than α · range"
// is strict, and so is "closer than the range".
struct ThresholdCase {
    std::string Text;
    double Range;
    int Dx;
    int Dy;
    // With p at 0 or 1 the draw cannot matter, so the expected outcome rests on the distance
    // alone, whatever the seed.
    bool Linked;
};

class QuasiUnitDiskThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(QuasiUnitDiskThresholds, PairOnEitherSideOfAThreshold)
{
    const ThresholdCase& c = GetParam();
    const std::vector<NodePosition> nodes{{100, 100}, {100 + c.Dx, 100 + c.Dy}};
    const NeighbourLists lists = FindNeighbourLists(nodes, c.Range, Parsed(c.Text, 3));
    // Links() counts a link once from each end, so one linked pair gives 2.
    EXPECT_EQ(lists.Links(), c.Linked ? 2u : 0u) << c.Text << " at range " << c.Range << ", squared distance "
                                                 << c.Dx * c.Dx + c.Dy * c.Dy;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuasiUnitDiskThresholds,
                         ::testing::Values(
                             // Grey pairs never linked (p = 0): only the inner disk is.
                             ThresholdCase{"qudg:0.5:0", 18.0, 8, 4, true},      // 80 < 81
                             ThresholdCase{"qudg:0.5:0", 18.0, 9, 0, false},     // at α · range
                             ThresholdCase{"qudg:0.6:0", 17.5, 10, 1, true},     // 101 < 110.25
                             ThresholdCase{"qudg:0.6:0", 17.5, 8, 7, false},     // 113 > 110.25
                             // Grey pairs always linked (p = 1): up to the range, not at it.
                             ThresholdCase{"qudg:0.5:1", 18.0, 17, 5, true},     // 314 < 324
                             ThresholdCase{"qudg:0.5:1", 18.0, 18, 0, false},    // at the range
                             ThresholdCase{"qudg:0.6:1", 17.5, 15, 9, true},     // 306 < 306.25
                             ThresholdCase{"qudg:0.6:1", 17.5, 16, 8, false}));  // 320 > 306.25

// The lists made in one go, with the pairs drawn while counting kept or,
// past the room given them, dropped and drawn again, are the lists made in
// two steps.
TEST(LinkModelCountedLists, KeptOrDroppedPairsGiveTheSameLists)
{
    const std::vector<NodePosition> nodes = UniformPositions(23, 3000, 700);
    for (const std::string text : {"qudg:0.7", "lognormal:6", "ranges:0.3"}) {
        const LinkModel model = Parsed(text, 5);
        const NeighbourSearch search(nodes, Range, model);
        // The two-step way: CountLinks gives the offsets, and Lists fills in the ids they make
        // room for.
        const NeighbourLists reference = search.Lists(search.CountLinks());
        // From no room at all, through a small amount and four bytes per listed link, to far more
        // than the lists can need.
        for (const std::size_t keepBytes : {std::size_t{0}, std::size_t{8000}, reference.Links() * 4, std::size_t{1} << 40}) {
            SCOPED_TRACE(text + ", room for " + std::to_string(keepBytes) + " bytes");
            // SIZE_MAX sets no practical limit on the links, so only the room for kept pairs
            // varies.
            const NeighbourSearch::HeldLists held = search.CountedLists(SIZE_MAX, keepBytes);
            // An ASSERT, because the lines below dereference the lists.
            ASSERT_TRUE(held.Lists);
            EXPECT_EQ(held.NodesCounted, nodes.size());
            EXPECT_EQ(held.Lists->Offsets, reference.Offsets);
            EXPECT_EQ(held.Lists->Ids, reference.Ids);
        }
    }
}

// Lists of exactly the most links asked for are made, one link more is
// refused, under every model and for the count alone as for the lists.
TEST(LinkModelCountedLists, TheMostLinksAreAllowedAndOneMoreIsNot)
{
    const std::vector<NodePosition> nodes = UniformPositions(29, 500, 200);
    for (const std::string text : {"udg", "qudg:0.7", "lognormal:4"}) {
        SCOPED_TRACE(text);
        const NeighbourSearch search(nodes, Range, Parsed(text, 1));
        const std::vector<std::size_t> offsets = search.CountLinks();
        // The offsets are running totals, so the last one is the number of links over all nodes,
        // both directions counted.
        const std::size_t links = offsets.back();
        // Also keeps links - 1 from wrapping to the largest size_t, which would lift the limit
        // instead of lowering it by one.
        ASSERT_GT(links, 0u);
        const NeighbourSearch::HeldCount fits = search.CountLinks(links);
        // Passed means the count went past the limit, so false is the good outcome here.
        EXPECT_FALSE(fits.Passed);
        EXPECT_EQ(fits.Offsets, offsets);
        EXPECT_TRUE(search.CountLinks(links - 1).Passed);
        const NeighbourSearch::HeldLists exact = search.CountedLists(links, std::size_t{1} << 30);
        ASSERT_TRUE(exact.Lists);
        EXPECT_EQ(exact.Lists->Links(), links);
        // Past the limit the result holds no lists, rather than lists cut short.
        EXPECT_FALSE(search.CountedLists(links - 1, std::size_t{1} << 30).Lists);
    }
}
