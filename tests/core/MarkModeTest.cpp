#include "support/RandomPositions.h"
#include "detect/RunDriver.h"
#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct NetworkCase {
    const char* Name;
    int Count;
    int Side;  // nodes uniform in [0, Side) squared
    unsigned Seed;

    friend void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.Name; }
};

// From sparse to dense enough that many centres close a ring.
const NetworkCase NetworkCases[] = {
    {"Sparse200", 200, 200, 41},
    {"Medium300", 300, 160, 42},
    {"Dense400", 400, 120, 43},
};

std::vector<NodePosition> RandomPositions(const NetworkCase& c)
{
    return UniformPositions(c.Seed, c.Count, c.Side);
}

void Open(NetworkState& network, const std::vector<NodePosition>& positions)
{
    QuietDisplay display;
    LoadNodes(network, positions, display);
    DiscoverNeighbours(network, display);
}

std::vector<CentreVerdict> Judge(const std::vector<NodePosition>& positions, const RunOptions& options)
{
    NetworkState network;
    Open(network, positions);
    QuietDisplay display;
    return DetectBoundaries(network, display, options);
}

const RunOptions EveryCentreOnItsOwn{INT_MAX, false, MarkMode::PerCentre};
const RunOptions EveryCentreAccumulating{INT_MAX, false, MarkMode::Accumulate};

void ExpectSameVerdict(const CentreVerdict& got, const CentreVerdict& want)
{
    EXPECT_EQ(got.Boundary, want.Boundary);
    EXPECT_EQ(got.Reason, want.Reason) << ReasonText(got.Reason) << " against " << ReasonText(want.Reason);
    EXPECT_EQ(got.Degree, want.Degree);
}

// The positions in a shuffled order: shuffled[k] is positions[order[k]].
struct Shuffled {
    std::vector<std::size_t> Order;
    std::vector<NodePosition> Positions;
};

Shuffled Shuffle(const std::vector<NodePosition>& positions, unsigned seed)
{
    Shuffled s;
    s.Order.resize(positions.size());
    std::iota(s.Order.begin(), s.Order.end(), std::size_t{0});
    std::mt19937 random(seed);
    std::shuffle(s.Order.begin(), s.Order.end(), random);
    for (const std::size_t i : s.Order)
        s.Positions.push_back(positions[i]);
    return s;
}

class MarkModeTest : public testing::TestWithParam<NetworkCase> {};

}  // namespace

// What a centre judged on its own reads is its two-hop neighbourhood. The
// rest of the file shuffled around it, and the neighbourhood kept in its
// relative order, the centre keeps its verdict however many centres come
// before it now and whatever they decided.
TEST_P(MarkModeTest, PerCentreVerdictIgnoresTheRestOfTheFile)
{
    const std::vector<NodePosition> positions = RandomPositions(GetParam());
    const std::vector<CentreVerdict> original = Judge(positions, EveryCentreOnItsOwn);
    const NeighbourLists lists = FindNeighbourListsAllPairs(positions, OpenCommRange);
    int moved = 0;
    for (std::size_t centre = 0; centre < positions.size(); centre += 9) {
        SCOPED_TRACE("node " + std::to_string(centre));
        std::vector<char> near(positions.size(), 0);
        near[centre] = 1;
        for (const int v : lists.Of(centre)) {
            near[static_cast<std::size_t>(v)] = 1;
            for (const int t : lists.Of(static_cast<std::size_t>(v)))
                near[static_cast<std::size_t>(t)] = 1;
        }
        // Shuffle everything, then put the neighbourhood back in its own
        // order into the places it fell on.
        Shuffled shuffled = Shuffle(positions, 1000 + static_cast<unsigned>(centre));
        std::size_t next = 0;
        std::size_t at = 0;
        for (std::size_t k = 0; k < shuffled.Order.size(); ++k) {
            if (near[shuffled.Order[k]]) {
                while (!near[next])
                    ++next;
                shuffled.Order[k] = next++;
            }
            shuffled.Positions[k] = positions[shuffled.Order[k]];
            if (shuffled.Order[k] == centre)
                at = k;
        }
        moved += at != centre ? 1 : 0;
        const std::vector<CentreVerdict> again =
            Judge(shuffled.Positions, RunOptions{static_cast<int>(at) + 1, false, MarkMode::PerCentre});
        ASSERT_EQ(again.size(), at + 1);
        ExpectSameVerdict(again[at], original[centre]);
    }
    EXPECT_GT(moved, 0);
}

// Marks left by a run: none when every centre is judged on its own; with
// accumulating marks, each node keeps the last judged centre that claimed
// it, that is the last centre among itself and its neighbours. A node
// without neighbours claims nothing, not even itself.
TEST_P(MarkModeTest, MarksLeftAfterTheRun)
{
    const std::vector<NodePosition> positions = RandomPositions(GetParam());
    constexpr int centres = 60;
    NetworkState network;
    Open(network, positions);
    QuietDisplay display;

    DetectBoundaries(network, display, RunOptions{centres, false, MarkMode::PerCentre});
    for (int j = 0; j < network.NodeCount; ++j)
        EXPECT_EQ(network.Nodes[j].Mark, -1) << "node " << j;

    DetectBoundaries(network, display, RunOptions{centres, false, MarkMode::Accumulate});
    const NeighbourLists lists = FindNeighbourListsAllPairs(positions, network.CommRange);
    int unclaimed = 0;
    for (int j = 0; j < network.NodeCount; ++j) {
        const auto neighbours = lists.Of(static_cast<std::size_t>(j));
        int last = -1;
        if (!neighbours.empty() && j < centres)
            last = j;
        for (const int n : neighbours)
            if (n < centres)
                last = std::max(last, n);
        EXPECT_EQ(network.Nodes[j].Mark, last) << "node " << j;
        unclaimed += last == -1 ? 1 : 0;
    }
    // Both kinds, or the check says little.
    EXPECT_GT(unclaimed, 0);
    EXPECT_LT(unclaimed, network.NodeCount);
}

// A run starts from the state loading leaves: judging every centre on its
// own after an accumulating run decides as on a freshly opened network.
TEST_P(MarkModeTest, PerCentreAfterAnAccumulatingRunDecidesAsOnAFreshNetwork)
{
    const std::vector<NodePosition> positions = RandomPositions(GetParam());
    NetworkState network;
    Open(network, positions);
    QuietDisplay display;
    DetectBoundaries(network, display, EveryCentreAccumulating);
    const std::vector<CentreVerdict> after = DetectBoundaries(network, display, EveryCentreOnItsOwn);
    const std::vector<CentreVerdict> fresh = Judge(positions, EveryCentreOnItsOwn);
    ASSERT_EQ(after.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        ExpectSameVerdict(after[i], fresh[i]);
    }
}

TEST_P(MarkModeTest, AccumulateIsTheDefault)
{
    EXPECT_EQ(RunOptions{}.Marks, MarkMode::Accumulate);
    const std::vector<NodePosition> positions = RandomPositions(GetParam());
    const std::vector<CentreVerdict> byDefault = Judge(positions, RunOptions{});
    const std::vector<CentreVerdict> explicitly = Judge(positions, RunOptions{RunCentres, false, MarkMode::Accumulate});
    ASSERT_EQ(byDefault.size(), static_cast<std::size_t>(std::min(RunCentres, GetParam().Count)));
    ASSERT_EQ(explicitly.size(), byDefault.size());
    for (std::size_t i = 0; i < byDefault.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        ExpectSameVerdict(byDefault[i], explicitly[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, MarkModeTest, testing::ValuesIn(NetworkCases),
                         [](const testing::TestParamInfo<NetworkCase>& param) { return std::string(param.param.Name); });

// Accumulating marks do shape the verdicts on a network dense enough: the
// same positions judged with marks accumulating and each centre on its own
// differ somewhere, so the checks above can tell the two modes apart.
TEST(MarkMode, AccumulatingMarksChangeSomeVerdicts)
{
    const std::vector<NodePosition> positions = RandomPositions(NetworkCases[2]);
    const std::vector<CentreVerdict> accumulated = Judge(positions, EveryCentreAccumulating);
    const std::vector<CentreVerdict> each = Judge(positions, EveryCentreOnItsOwn);
    ASSERT_EQ(accumulated.size(), each.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < each.size(); ++i)
        differ += accumulated[i].Reason != each[i].Reason ? 1 : 0;
    EXPECT_GT(differ, 0u);
    // The first centre sees the same marks either way.
    ExpectSameVerdict(accumulated.front(), each.front());
}

namespace {

struct SearchCase {
    const char* Name;
    int Count;
    int Low;   // coordinates uniform in [Low, High]
    int High;
    double Range;
    unsigned Seed;

    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.Name; }
};

// Dense fields, one with negative coordinates, one with a range that is not
// whole, and one spread so thin that most cells hold no node.
const SearchCase SearchCases[] = {
    {"Field150", 400, 0, 149, 18.0, 51},
    {"NegativeCoordinates", 400, -80, 80, 18.0, 52},
    {"HalfPixelRange", 400, 0, 120, 17.5, 53},
    {"SpreadThin", 300, -200000, 200000, 18.0, 54},
    {"Piled", 200, 0, 6, 18.0, 55},
};

class NeighboursOfTest : public testing::TestWithParam<SearchCase> {};

}  // namespace

TEST_P(NeighboursOfTest, AgreesWithEveryPairTested)
{
    const SearchCase& c = GetParam();
    std::mt19937 random(c.Seed);
    std::uniform_int_distribution<int> coordinate(c.Low, c.High);
    std::vector<NodePosition> positions;
    for (int i = 0; i < c.Count; ++i) {
        const int x = coordinate(random);
        positions.push_back({x, coordinate(random)});
    }
    // A few close pairs, so that the thin network has links as well.
    for (std::size_t k = 0; k < 20; ++k)
        positions.push_back({positions[k].X + static_cast<int>(k % 5), positions[k].Y + 3});

    const NeighbourLists all = FindNeighbourListsAllPairs(positions, c.Range);
    const NeighbourSearch search(positions, c.Range);
    std::size_t links = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto expected = all.Of(i);
        EXPECT_EQ(search.NeighboursOf(i), std::vector<int>(expected.begin(), expected.end())) << "node " << i;
        links += expected.size();
    }
    EXPECT_GT(links, 0u);
}

INSTANTIATE_TEST_SUITE_P(Networks, NeighboursOfTest, testing::ValuesIn(SearchCases),
                         [](const testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.Name); });
