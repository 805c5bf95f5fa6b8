#include "study/DensityCutSearch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Node {
    double Logit;
    double Density;
    char Truth;  // 'T' on T, '+' on T+ alone, '.' neither
};

CutNodes NodesOf(const std::vector<std::vector<Node>>& networks)
{
    CutNodes nodes;
    for (const std::vector<Node>& network : networks) {
        for (const Node& node : network) {
            nodes.Logits.push_back(node.Logit);
            nodes.Densities.push_back(node.Density);
            nodes.InTruth.push_back(node.Truth == 'T' ? 1 : 0);
            nodes.InTruthPlus.push_back(node.Truth != '.' ? 1 : 0);
        }
        nodes.Starts.push_back(nodes.Logits.size());
    }
    return nodes;
}

TEST(NetworkF1, IsTheHarmonicMeanOfPrecisionOnTPlusAndRecallOnT)
{
    struct Case {
        std::size_t Flagged, Found, Accepted, Truth;
        double F1;
    };
    const Case cases[] = {
        {0, 0, 0, 5, 0.0},          // nothing flagged
        {3, 0, 3, 5, 0.0},          // only T+ found: no recall
        {5, 5, 5, 5, 1.0},          // exactly T
        {4, 2, 4, 4, 2.0 / 3.0},    // P = 1, R = 1/2
        {8, 4, 4, 4, 2.0 / 3.0},    // P = 1/2, R = 1
        {10, 3, 6, 6, 2 * 0.6 * 0.5 / 1.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NetworkF1(c.Flagged, c.Found, c.Accepted, c.Truth), c.F1)
            << c.Flagged << " " << c.Found << " " << c.Accepted << " " << c.Truth;
}

TEST(DensityCutSearch, TheGridRunsFromMinusFourToFourByATenth)
{
    const std::vector<double> grid = DensityCutGrid();
    ASSERT_EQ(grid.size(), 81u);
    EXPECT_EQ(grid.front(), -4.0);
    EXPECT_EQ(grid[40], 0.0);
    EXPECT_EQ(grid.back(), 4.0);
}

// The cut lies halfway between the last flagged value and the next lower.
TEST(DensityCutSearch, ACutThatSeparatesTFromTheRestGivesFOne)
{
    const CutNodes nodes = NodesOf({{{3, 0, 'T'}, {2, 0, 'T'}, {1, 0, '.'}, {0, 0, '.'}}});
    const std::vector<double> grid{-1.0, 0.0, 1.0};
    const DensityCut best = BestDensityCut(nodes, grid, 2);
    EXPECT_EQ(best.Cut, 1.5);
    EXPECT_EQ(best.MeanF1, 1.0);
    // With no density, every density cut does as well: the earliest is kept.
    EXPECT_EQ(best.DensityCut, -1.0);
    EXPECT_EQ(MeanF1At(nodes, best.Cut, best.DensityCut), 1.0);
}

TEST(DensityCutSearch, AStopRequestedEndsItWithSweepStopped)
{
    const CutNodes nodes = NodesOf({{{3, 0, 'T'}, {2, 0, 'T'}, {1, 0, '.'}, {0, 0, '.'}}});
    SweepStop stop;
    stop.Request();
    EXPECT_THROW(BestDensityCut(nodes, DensityCutGrid(), 2, &stop), SweepStopped);
}

// A T+ node flagged costs no precision, so flagging it too does as well:
// of equal means the smaller cut is kept. A network without T is not
// counted in the mean, though nothing of it is found.
TEST(DensityCutSearch, TPlusCostsNoPrecisionAndTiesGoToTheSmallerCut)
{
    const CutNodes nodes = NodesOf({{{2, 0, 'T'}, {1, 0, '+'}, {0, 0, '.'}}, {{5, 0, '.'}, {-5, 0, '+'}}});
    const std::vector<double> grid{0.0};
    const DensityCut best = BestDensityCut(nodes, grid, 1);
    EXPECT_EQ(best.MeanF1, 1.0);
    EXPECT_EQ(best.Cut, 0.5);
    EXPECT_EQ(MeanF1At(nodes, 1.5, 0.0), 1.0);
    EXPECT_EQ(MeanF1At(nodes, 0.5, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(MeanF1At(nodes, -1.0, 0.0), 2 * (2.0 / 3.0) / (2.0 / 3.0 + 1.0));
}

// The dense network's logits run 2 higher for each unit of density: only
// a cut that moves with the density separates T in both.
TEST(DensityCutSearch, TheDensityCutFollowsTheLogitsShift)
{
    const CutNodes nodes = NodesOf({
        {{1, 0, 'T'}, {0.75, 0, 'T'}, {0.5, 0, '.'}, {0.25, 0, '.'}},
        {{3, 1, 'T'}, {2.75, 1, 'T'}, {2.5, 1, '.'}, {2.25, 1, '.'}},
    });
    const std::vector<double> grid{0.0, 1.0, 2.0, 3.0};
    for (const int threads : {1, 3}) {
        const DensityCut best = BestDensityCut(nodes, grid, threads);
        EXPECT_EQ(best.DensityCut, 2.0);
        EXPECT_EQ(best.Cut, 0.625);
        EXPECT_EQ(best.MeanF1, 1.0);
    }
    // One cut for both: the sparse network's T alone, and the dense one's flagged whole.
    EXPECT_DOUBLE_EQ(MeanF1At(nodes, 0.625, 0.0), (1.0 + 2.0 / 3.0) / 2);
}

TEST(DensityCutSearch, RefusesNodesWithoutTAndAnEmptyGrid)
{
    const CutNodes none = NodesOf({{{1, 0, '+'}, {0, 0, '.'}}});
    const std::vector<double> grid{0.0};
    EXPECT_THROW(BestDensityCut(none, grid, 1), std::invalid_argument);
    EXPECT_THROW(MeanF1At(none, 0.0, 0.0), std::invalid_argument);
    const CutNodes some = NodesOf({{{1, 0, 'T'}}});
    EXPECT_THROW(BestDensityCut(some, {}, 1), std::invalid_argument);
}

}  // namespace
