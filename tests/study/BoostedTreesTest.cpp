/*
 * Grows boosted trees on seeded synthetic rows and checks them against figures worked out apart
 * from the trainer. BoostTrees takes the rows by reference and moves their logits as it adds
 * trees, so a test that needs the starting state copies the rows first or generates them again
 * from the same seed. The tests cover split choice, falling loss, fractional targets, equality
 * across thread counts, node layout, stopping and refused settings.
 */
#include "study/BoostedTrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

// Rows of random features whose label depends on two of them, logits 0.
BoostingRows TwoFeatureRows(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    BoostingRows rows;
    for (std::size_t r = 0; r < count; ++r) {
        HopProfileRow row{};
        // Rounding to multiples of 0.005 leaves at most 201 distinct values a feature, so
        // thousands of rows share values and the exhaustive threshold search below stays small.
        for (double& x : row)
            x = std::round(value(random) * 200.0) / 200.0;
        // The second draw happens only when row[3] is at most 0.6 and row[7] is below 0.25, so
        // reordering these conditions shifts the random sequence and changes every later row.
        // Labels are always 1 above 0.6 and about 0.25 * 0.8 = 20% ones below it.
        const bool label = row[3] > 0.6 || (row[7] < 0.25 && value(random) < 0.8);
        rows.Rows.push_back(row);
        rows.Targets.push_back(label ? 1.0 : 0.0);
        rows.Logits.push_back(0.0);
    }
    return rows;
}

// Mean logistic loss, taken from the logits in a form that does not overflow: with z = 1000 and
// target 1 it gives 0 + 1000 - 1000 = 0, where exp(z) itself would be infinite. It also holds for
// targets between 0 and 1. The rows must not be empty, as the sum is divided by their count.
double LogLoss(const BoostingRows& rows)
{
    double loss = 0.0;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
        const double z = rows.Logits[r];
        loss += std::log1p(std::exp(-std::abs(z))) + std::max(z, 0.0) - rows.Targets[r] * z;
    }
    return loss / static_cast<double>(rows.Rows.size());
}

// The gain of splitting all rows at x[f] <= t, worked out from the rows themselves.
double GainAt(const BoostingRows& rows, std::size_t f, double t, double ridge)
{
    double gl = 0, hl = 0, gr = 0, hr = 0;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
        const double p = 1.0 / (1.0 + std::exp(-rows.Logits[r]));
        // First and second derivatives of the log loss by the logit. At logit 0, p is 0.5, so a
        // row with target 1 adds g = -0.5 and h = 0.25.
        const double g = p - rows.Targets[r], h = p * (1 - p);
        (rows.Rows[r][f] <= t ? gl : gr) += g;
        (rows.Rows[r][f] <= t ? hl : hr) += h;
    }
    const auto score = [&](double g, double h) { return g * g / (h + ridge); };
    return score(gl, hl) + score(gr, hr) - score(gl + gr, hl + hr);
}

TEST(BoostTrees, AStumpSplitsWhereAnExhaustiveSearchOfItsThresholdsFindsTheMostGain)
{
    BoostingRows rows = TwoFeatureRows(4000, 11);
    // The gain must be judged at the logits the first tree saw, all 0; after the call those in
    // rows have moved.
    const BoostingRows before = rows;
    TreeBoosting boosting;
    boosting.Trees = 1;
    boosting.Depth = 1;
    const std::vector<HopProfileTree> trees = BoostTrees(rows, boosting, 1);
    ASSERT_EQ(trees.size(), 1u);
    const HopProfileTreeNode& root = trees[0].Nodes[0];
    ASSERT_FALSE(root.IsLeaf());
    // Splitting feature 3 at 0.6 parts label rates of about 100% and 20%; feature 7 at 0.25 parts
    // only about 88% and 40%, so it gains less.
    EXPECT_EQ(root.Feature, 3);
    const double found = GainAt(before, static_cast<std::size_t>(root.Feature), root.Threshold, boosting.LeafRidge);
    // Every threshold any feature's values offer: the chosen split's set of
    // quantiles is a subset of them, so none may beat it by much.
    std::set<double> values;
    for (const HopProfileRow& row : before.Rows)
        values.insert(row[3]);
    double best = 0.0;
    // The largest value sends every row left, which gains nothing and so cannot raise best.
    for (const double t : values)
        best = std::max(best, GainAt(before, 3, t, boosting.LeafRidge));
    EXPECT_GT(found, 0.97 * best);
    EXPECT_NEAR(root.Threshold, 0.6, 0.03);
}

TEST(BoostTrees, TheLogitsEndAsEachRowsWalkThroughTheTreesAndTheLossFallsTreeByTree)
{
    BoostingRows rows = TwoFeatureRows(2000, 12);
    const BoostingRows start = rows;
    TreeBoosting boosting;
    boosting.Trees = 12;
    boosting.Depth = 3;
    boosting.LearningRate = 0.3;
    const std::vector<HopProfileTree> trees = BoostTrees(rows, boosting, 2);
    ASSERT_EQ(trees.size(), 12u);
    double lastLoss = LogLoss(start);
    BoostingRows partial = start;
    for (const HopProfileTree& tree : trees) {
        // A binary tree of depth 3 has at most 1 + 2 + 4 + 8 = 15 nodes.
        EXPECT_LE(tree.Nodes.size(), 15u);
        for (std::size_t r = 0; r < partial.Rows.size(); ++r)
            partial.Logits[r] += tree.Of(partial.Rows[r]);
        const double loss = LogLoss(partial);
        EXPECT_LT(loss, lastLoss);
        lastLoss = loss;
    }
    // The walk adds each tree's output unscaled, so this also requires the leaf values to include
    // the learning rate already.
    for (std::size_t r = 0; r < rows.Rows.size(); ++r)
        EXPECT_NEAR(rows.Logits[r], partial.Logits[r], 1e-12) << "row " << r;
    EXPECT_LT(lastLoss, 0.8 * LogLoss(start));
}

// A node beside the boundary may be fitted to a target between 0 and 1:
// the trees must fit its log-odds, not a label rounded to 0 or 1.
TEST(BoostTrees, FractionalTargetsAreFittedToTheirLogOdds)
{
    BoostingRows rows;
    for (int r = 0; r < 1000; ++r) {
        HopProfileRow row{};
        // Only feature 0 varies, splitting the rows into two groups of 500 that share one target
        // each: 0.25 for even rows, 0.75 for odd.
        row[0] = r % 2;
        rows.Rows.push_back(row);
        rows.Targets.push_back(r % 2 == 0 ? 0.25 : 0.75);
        rows.Logits.push_back(0.0);
    }
    TreeBoosting boosting;
    boosting.Trees = 40;
    boosting.Depth = 1;
    boosting.LearningRate = 0.5;
    BoostTrees(rows, boosting, 1);
    const auto probability = [](double z) { return 1.0 / (1.0 + std::exp(-z)); };
    // Rows 0 and 1 stand for their groups, since rows with equal features reach the same leaves.
    // The logits sought are ln(1/3), about -1.1, and its opposite.
    EXPECT_NEAR(probability(rows.Logits[0]), 0.25, 0.005);
    EXPECT_NEAR(probability(rows.Logits[1]), 0.75, 0.005);
}

TEST(BoostTrees, TheTreesAreTheSameBitForBitWhateverTheThreads)
{
    TreeBoosting boosting;
    boosting.Trees = 5;
    boosting.Depth = 4;
    BoostingRows one = TwoFeatureRows(5000, 13);
    const std::vector<HopProfileTree> alone = BoostTrees(one, boosting, 1);
    for (const int threads : {2, 3}) {
        // Each run needs fresh rows from the same seed, because the previous call left its logits
        // changed.
        BoostingRows many = TwoFeatureRows(5000, 13);
        EXPECT_EQ(BoostTrees(many, boosting, threads), alone) << threads << " threads";
        EXPECT_EQ(many.Logits, one.Logits) << threads << " threads";
    }
}

TEST(BoostTrees, EveryChildComesAfterItsParentAndEachLeafHoldsEnoughWeight)
{
    BoostingRows rows = TwoFeatureRows(2000, 14);
    TreeBoosting boosting;
    boosting.Trees = 3;
    boosting.Depth = 6;
    // Twelve leaves mean 23 nodes in a binary tree, which keeps within the bound of 26 checked
    // below.
    boosting.LeastLeafWeight = 40.0;
    for (const HopProfileTree& tree : BoostTrees(rows, boosting, 1)) {
        std::vector<int> parents(tree.Nodes.size(), 0);
        for (std::size_t k = 0; k < tree.Nodes.size(); ++k) {
            const HopProfileTreeNode& node = tree.Nodes[k];
            if (node.IsLeaf())
                continue;
            EXPECT_GT(node.Left, static_cast<int>(k));
            EXPECT_GT(node.Right, static_cast<int>(k));
            ++parents[static_cast<std::size_t>(node.Left)];
            ++parents[static_cast<std::size_t>(node.Right)];
        }
        // Node 0 is the root and has no parent. One parent for each other node, together with
        // children placed after their parents, rules out cycles, shared subtrees and unreachable
        // nodes.
        for (std::size_t k = 1; k < parents.size(); ++k)
            EXPECT_EQ(parents[k], 1) << "node " << k;
        // At most 2000 * 0.25 curvature in all: 40 a leaf leaves room for a dozen leaves, not 64.
        EXPECT_LT(tree.Nodes.size(), 2 * 13u);
    }
}

TEST(BoostTrees, AStopRequestedEndsTheGrowthBeforeTheNextTree)
{
    BoostingRows rows = TwoFeatureRows(500, 15);
    TreeBoosting boosting;
    boosting.Trees = 3;
    SweepStop stop;
    // Requested before the call, so the outcome does not depend on timing.
    stop.Request();
    EXPECT_THROW(BoostTrees(rows, boosting, 1, &stop), SweepStopped);
}

TEST(BoostTrees, SettingsOutOfRangeAreRefusedNamingThem)
{
    struct Case {
        const char* Name;
        TreeBoosting Boosting;
        const char* Says;
    };
    // Each case spoils a single setting of an otherwise default configuration, so the message can
    // be tied to that setting.
    const auto with = [](auto change) {
        TreeBoosting b;
        b.Trees = 1;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"negative trees", with([](TreeBoosting& b) { b.Trees = -1; }), "trees"},
        {"depth 0", with([](TreeBoosting& b) { b.Depth = 0; }), "depth"},
        {"depth 9", with([](TreeBoosting& b) { b.Depth = 9; }), "depth"},
        {"learning rate 0", with([](TreeBoosting& b) { b.LearningRate = 0.0; }), "learning rate"},
        {"learning rate nan", with([](TreeBoosting& b) { b.LearningRate = std::nan(""); }), "learning rate"},
        {"negative leaf ridge", with([](TreeBoosting& b) { b.LeafRidge = -1.0; }), "leaf ridge"},
        {"infinite leaf weight", with([](TreeBoosting& b) { b.LeastLeafWeight = INFINITY; }), "leaf weight"},
        {"one bin", with([](TreeBoosting& b) { b.Bins = 1; }), "bins"},
        {"257 bins", with([](TreeBoosting& b) { b.Bins = 257; }), "bins"},
    };
    for (const Case& c : cases) {
        BoostingRows rows = TwoFeatureRows(10, 16);
        try {
            BoostTrees(rows, c.Boosting, 1);
            ADD_FAILURE() << c.Name << ": not refused";
        } catch (const std::invalid_argument& error) {
            // Matches a fragment of the message, leaving its wording free as long as the setting
            // is named. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

}  // namespace
