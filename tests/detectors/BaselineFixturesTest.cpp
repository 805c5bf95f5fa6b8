// The baselines on networks small enough to work out by hand: a ring, a
// line, a grid with a hole, an isolated node and separate components.
#include "AdjacencyLists.h"

#include "detectors/DegreeDetector.h"
#include "detectors/HopExtremesDetector.h"
#include "detectors/TwoHopDetector.h"
#include "study/DetectorJudgement.h"
#include "study/StudyNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> Flagged(const std::vector<DetectorVerdict>& verdicts)
{
    std::vector<int> ids;
    for (const DetectorVerdict& verdict : verdicts)
        if (verdict.Flagged)
            ids.push_back(verdict.Id);
    return ids;
}

AdjacencyLists Ring6() { return AdjacencyLists::OfEdges(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}); }
AdjacencyLists Line5() { return AdjacencyLists::OfEdges(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}); }
// A triangle 0-1-2, node 3 alone, and the pair 4-5.
AdjacencyLists ThreeParts() { return AdjacencyLists::OfEdges(6, {{0, 1}, {1, 2}, {0, 2}, {4, 5}}); }

struct FixtureCase {
    std::string Name;
    AdjacencyLists (*Network)();
    std::shared_ptr<const Detector> Judge;
    std::vector<int> Flags;
};

std::ostream& operator<<(std::ostream& out, const FixtureCase& c) { return out << c.Name; }

class BaselineOnFixture : public ::testing::TestWithParam<FixtureCase> {};

}  // namespace

TEST_P(BaselineOnFixture, FlagsTheNodesWorkedOutByHand)
{
    const AdjacencyLists lists = GetParam().Network();
    EXPECT_EQ(Flagged(GetParam().Judge->Judge(lists.Input(), lists.AllIds())), GetParam().Flags);
}

// Ring: every degree 2, every two-hop count 4. Line: degrees 1,2,2,2,1 (mean
// 1.6), two-hop counts 2,3,4,3,2 (mean 2.8). Hop extremes on the ring: roots
// 0, 3 (3 hops), 1 and 2 (the lowest of those 1 hop from the roots), whose
// farthest nodes are 3, 0, 4 and 5. On the line: roots 0, 4, 2, 1; only the
// ends are extremes. Three parts: degrees 2,2,2,0,1,1 (mean 4/3).
INSTANTIATE_TEST_SUITE_P(
    Baselines, BaselineOnFixture,
    ::testing::Values(
        FixtureCase{"DegreeRingNone", Ring6, std::make_shared<DegreeDetector>(0.8), {}},
        FixtureCase{"DegreeRingAtOneStrictlyNone", Ring6, std::make_shared<DegreeDetector>(1.0), {}},
        FixtureCase{"DegreeRingAboveOneAll", Ring6, std::make_shared<DegreeDetector>(1.01), {0, 1, 2, 3, 4, 5}},
        FixtureCase{"DegreeLineEnds", Line5, std::make_shared<DegreeDetector>(0.8), {0, 4}},
        FixtureCase{"DegreeLineLowThresholdNone", Line5, std::make_shared<DegreeDetector>(0.6), {}},
        FixtureCase{"DegreeThreeParts", ThreeParts, std::make_shared<DegreeDetector>(0.8), {3, 4, 5}},
        FixtureCase{"TwoHopRingNone", Ring6, std::make_shared<TwoHopDetector>(0.8), {}},
        FixtureCase{"TwoHopLineEnds", Line5, std::make_shared<TwoHopDetector>(0.8), {0, 4}},
        FixtureCase{"TwoHopLineAllButMiddle", Line5, std::make_shared<TwoHopDetector>(1.1), {0, 1, 3, 4}},
        // Triangle: 2 each; alone: 0; pair: 1 each; mean 8/6.
        FixtureCase{"TwoHopThreeParts", ThreeParts, std::make_shared<TwoHopDetector>(0.8), {3, 4, 5}},
        FixtureCase{"HopExtremesRing", Ring6, std::make_shared<HopExtremesDetector>(4), {0, 3, 4, 5}},
        FixtureCase{"HopExtremesRingOneRoot", Ring6, std::make_shared<HopExtremesDetector>(1), {3}},
        FixtureCase{"HopExtremesLine", Line5, std::make_shared<HopExtremesDetector>(4), {0, 4}},
        FixtureCase{"HopExtremesThreePartsAll", ThreeParts, std::make_shared<HopExtremesDetector>(2), {0, 1, 2, 3, 4, 5}},
        // One root a component: the triangle's 1 and 2 (nothing farther than 1 hop), node 3 alone, node 5.
        FixtureCase{"HopExtremesThreePartsOneRoot", ThreeParts, std::make_shared<HopExtremesDetector>(1), {1, 2, 3, 5}}),
    [](const auto& param) { return param.param.Name; });

TEST(HopExtremeRoots, AreChosenFarthestFirstLowestIdOnTiesAndNeverTwice)
{
    EXPECT_EQ(HopExtremeRoots(Ring6().Input(), 4), (std::vector<std::vector<int>>{{0, 3, 1, 2}}));
    EXPECT_EQ(HopExtremeRoots(Line5().Input(), 4), (std::vector<std::vector<int>>{{0, 4, 2, 1}}));
    // A component with fewer nodes than K gets each of them once.
    EXPECT_EQ(HopExtremeRoots(ThreeParts().Input(), 4), (std::vector<std::vector<int>>{{0, 1, 2}, {3}, {4, 5}}));
}

TEST(NeighbourhoodScores, AreTheSizeOverTheMean)
{
    const AdjacencyLists line = Line5();
    const std::vector<DetectorVerdict> degree = DegreeDetector().Judge(line.Input(), {{0, 2}});
    ASSERT_EQ(degree.size(), 2u);
    EXPECT_DOUBLE_EQ(*degree[0].Score, 1.0 / 1.6);
    EXPECT_DOUBLE_EQ(*degree[1].Score, 2.0 / 1.6);
    const std::vector<DetectorVerdict> twoHop = TwoHopDetector().Judge(line.Input(), {{0, 2}});
    EXPECT_DOUBLE_EQ(*twoHop[0].Score, 2.0 / 2.8);
    EXPECT_DOUBLE_EQ(*twoHop[1].Score, 4.0 / 2.8);
    // Hop extremes give no score.
    EXPECT_FALSE(HopExtremesDetector().Judge(line.Input(), {{0}})[0].Score);
}

TEST(NeighbourhoodScores, NoLinksAtAllGiveNoScoreAndNoFlag)
{
    const AdjacencyLists alone = AdjacencyLists::OfEdges(3, {});
    for (const DetectorVerdict& verdict : DegreeDetector().Judge(alone.Input(), alone.AllIds())) {
        EXPECT_FALSE(verdict.Score);
        EXPECT_FALSE(verdict.Flagged);
    }
    // Hop extremes flag a node without neighbours.
    EXPECT_EQ(Flagged(HopExtremesDetector().Judge(alone.Input(), alone.AllIds())), (std::vector<int>{0, 1, 2}));
}

namespace {

// A 5 x 5 grid 10 pixels apart without its centre: at range 18 each node's
// neighbours are the up to 8 around it. Degrees: corners 3, other border
// nodes 5, the ring round the hole 7 (mean 128/24). Within two hops: a
// corner 7, a border node beside a corner 10, a border middle 13, a ring
// corner 13 (the opposite ring corner is reached only through the hole),
// a ring middle 18 (mean 284/24).
StudyNetwork GridWithHole()
{
    std::vector<NodePosition> positions;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (x != 2 || y != 2)
                positions.push_back({100 + 10 * x, 100 + 10 * y});
    return StudyNetwork::FromPositions(positions);
}

// Grid ids: row-major, the centre left out.
const std::vector<int> GridCorners{0, 4, 19, 23};
const std::vector<int> GridBesideCorners{1, 3, 5, 9, 14, 18, 20, 22};

std::vector<int> Sorted(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(GridWithHole, DegreeFlagsTheCornersAloneAtTheDefault)
{
    StudyNetwork grid = GridWithHole();
    JudgeOptions all;
    all.Centres = AllCentres;
    const Judgement judgement = Judge(grid, "degree", all);
    EXPECT_EQ(judgement.BoundaryIds(), GridCorners);
    EXPECT_DOUBLE_EQ(*judgement.Scores[0], 3.0 / (128.0 / 24.0));
    EXPECT_DOUBLE_EQ(*judgement.Scores[6], 7.0 / (128.0 / 24.0));
}

TEST(GridWithHole, TwoHopSeesTheHoleBetweenOppositeRingCorners)
{
    StudyNetwork grid = GridWithHole();
    JudgeOptions all;
    all.Centres = AllCentres;
    // 10 / (284 / 24) is 0.845: below 0.9, above 0.8.
    EXPECT_EQ(Judge(grid, "two-hop", all).BoundaryIds(), GridCorners);
    std::vector<int> expected = GridCorners;
    expected.insert(expected.end(), GridBesideCorners.begin(), GridBesideCorners.end());
    EXPECT_EQ(Judge(grid, "two-hop:0.9", all).BoundaryIds(), Sorted(expected));
    // A ring corner's 13, not the 14 it would have with the centre there.
    EXPECT_DOUBLE_EQ(*Judge(grid, "two-hop", all).Scores[6], 13.0 / (284.0 / 24.0));
}
