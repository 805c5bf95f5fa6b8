/*
 * Checks the ridge-penalised logistic regression and the Cholesky solver against answers worked
 * out apart from them: group shares, a vanishing gradient, a system with a known solution.
 * HeldRows and StoppingRows hand the regression its rows block by block; the first slices rows
 * kept in memory, the second makes them up and counts reads, so that a stop comes at a chosen
 * block. Results for different thread counts must be exactly equal, while fits are compared with
 * computed values within a tolerance.
 */
#include "study/RidgeLogistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

// Rows held whole, cut into blocks of `blockRows`.
class HeldRows final : public LogisticRows {
public:
    HeldRows(std::size_t columns, std::size_t blockRows) : columns_(columns), blockRows_(blockRows) {}

    void Add(std::vector<double> row, bool outcome)
    {
        // Rows lie one after another in a single vector, so each must bring exactly columns_
        // values; a shorter one would shift those that follow.
        values_.insert(values_.end(), row.begin(), row.end());
        outcomes_.push_back(outcome ? 1.0 : 0.0);
    }

    std::size_t Columns() const override { return columns_; }
    // Rounds up, so the last block may be short: 50 rows in blocks of 7 make (50 + 6) / 7 = 8
    // blocks, the last with one row. No rows make no blocks.
    std::size_t Blocks() const override { return (outcomes_.size() + blockRows_ - 1) / blockRows_; }
    void Block(std::size_t block, std::vector<double>& columns, std::vector<double>& outcomes) const override
    {
        const std::size_t start = block * blockRows_;
        const std::size_t end = std::min(outcomes_.size(), start + blockRows_);
        // assign replaces what the caller's buffers held, so they can be reused from block to
        // block.
        columns.assign(values_.begin() + static_cast<std::ptrdiff_t>(start * columns_),
                       values_.begin() + static_cast<std::ptrdiff_t>(end * columns_));
        outcomes.assign(outcomes_.begin() + static_cast<std::ptrdiff_t>(start),
                        outcomes_.begin() + static_cast<std::ptrdiff_t>(end));
    }

    const std::vector<double>& Values() const { return values_; }
    const std::vector<double>& Outcomes() const { return outcomes_; }

private:
    std::size_t columns_;
    std::size_t blockRows_;
    std::vector<double> values_;
    std::vector<double> outcomes_;
};

// One 0/1 column: the unpenalised fit is the logit of each group's share,
// which a ridge far below the counts hardly moves.
TEST(RidgeLogistic, OneBinaryColumnGivesTheLogitsOfTheGroupsShares)
{
    HeldRows rows(1, 7);
    for (int k = 0; k < 30; ++k)
        rows.Add({0.0}, k < 10);  // 10 of 30
    for (int k = 0; k < 20; ++k)
        rows.Add({1.0}, k < 15);  // 15 of 20
    const RidgeLogisticFit fit = FitRidgeLogistic(rows, 1e-9, 2);
    EXPECT_TRUE(fit.Converged);
    // Group 0 gives the intercept, log(10 / 20) = -0.693. Group 1 gives intercept plus weight,
    // log(15 / 5) = 1.099, so the weight is about 1.79.
    EXPECT_NEAR(fit.Intercept, std::log(10.0 / 20.0), 1e-6);
    ASSERT_EQ(fit.Weights.size(), 1u);
    EXPECT_NEAR(fit.Intercept + fit.Weights[0], std::log(15.0 / 5.0), 1e-6);
}

// At the optimum the penalised objective's gradient vanishes: with raw
// weights W, scale s of each column and p the fitted chances,
// Σ (y − p) = 0 and Σ (y − p)·x_j = ridge · W_j · s_j².
TEST(RidgeLogistic, TheFitIsWhereThePenalisedGradientVanishes)
{
    std::mt19937_64 random(20240611);
    std::normal_distribution<double> normal(0.0, 1.0);
    const std::size_t columns = 3;
    HeldRows rows(columns, 64);
    for (int k = 0; k < 500; ++k) {
        const double a = 10.0 + 3.0 * normal(random);
        const double b = normal(random);
        const double c = a * b;  // correlated with both
        const double eta = 0.4 * (a - 10.0) - 1.1 * b + 0.2 * c + 0.3;
        const bool y = std::bernoulli_distribution(1.0 / (1.0 + std::exp(-eta)))(random);
        rows.Add({a, b, c}, y);
    }
    for (const double ridge : {0.5, 50.0}) {
        SCOPED_TRACE(ridge);
        const RidgeLogisticFit fit = FitRidgeLogistic(rows, ridge, 3);
        ASSERT_TRUE(fit.Converged);
        const std::size_t n = rows.Outcomes().size();
        // The scales are worked out again here from the raw rows: square[j] is s_j², the variance
        // over n. The means must be complete before the squares are summed.
        std::vector<double> mean(columns, 0.0);
        std::vector<double> square(columns, 0.0);
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t j = 0; j < columns; ++j)
                mean[j] += rows.Values()[r * columns + j] / static_cast<double>(n);
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t j = 0; j < columns; ++j)
                square[j] += std::pow(rows.Values()[r * columns + j] - mean[j], 2) / static_cast<double>(n);
        double residual = 0.0;
        std::vector<double> moment(columns, 0.0);
        for (std::size_t r = 0; r < n; ++r) {
            double eta = fit.Intercept;
            for (std::size_t j = 0; j < columns; ++j)
                eta += fit.Weights[j] * rows.Values()[r * columns + j];
            const double y = rows.Outcomes()[r];
            const double p = 1.0 / (1.0 + std::exp(-eta));
            residual += y - p;
            for (std::size_t j = 0; j < columns; ++j)
                moment[j] += (y - p) * rows.Values()[r * columns + j];
        }
        // The intercept bears no penalty, so the residuals sum to 0. That is also why the moments
        // can use raw x_j: taking off its mean would change them by mean · 0.
        EXPECT_NEAR(residual, 0.0, 1e-7);
        for (std::size_t j = 0; j < columns; ++j)
            EXPECT_NEAR(moment[j], ridge * fit.Weights[j] * square[j], 1e-6 * (1.0 + std::abs(moment[j]))) << j;
    }
}

TEST(RidgeLogistic, AHeavierRidgeShrinksTheStandardisedWeights)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal(0.0, 1.0);
    HeldRows rows(1, 100);
    for (int k = 0; k < 400; ++k) {
        const double x = normal(random);
        rows.Add({x}, std::bernoulli_distribution(1.0 / (1.0 + std::exp(-2.0 * x)))(random));
    }
    // Both fits see the same rows and so the same column scale, which lets the raw weights stand
    // for the standardised ones. The outcomes are drawn with slope 2; the heavy ridge must pull
    // towards 0 without changing the sign.
    const double light = FitRidgeLogistic(rows, 0.01, 1).Weights[0];
    const double heavy = FitRidgeLogistic(rows, 1000.0, 1).Weights[0];
    EXPECT_GT(light, 1.0);
    EXPECT_GT(heavy, 0.0);
    EXPECT_LT(heavy, light / 2);
}

TEST(RidgeLogistic, TheFitIsTheSameBitForBitWhateverTheThreads)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    HeldRows rows(2, 16);
    for (int k = 0; k < 300; ++k) {
        const double a = normal(random);
        const double b = normal(random);
        rows.Add({a, b}, std::bernoulli_distribution(1.0 / (1.0 + std::exp(-a + b)))(random));
    }
    // 300 rows in blocks of 16 are 19 blocks, shared out differently among 1, 2 and 5 threads.
    // Floating-point sums depend on their order, so exact equality needs the blocks combined in an
    // order that ignores the threads.
    const RidgeLogisticFit one = FitRidgeLogistic(rows, 1.0, 1);
    for (const int threads : {2, 5}) {
        const RidgeLogisticFit many = FitRidgeLogistic(rows, 1.0, threads);
        EXPECT_EQ(many.Intercept, one.Intercept);
        EXPECT_EQ(many.Weights, one.Weights);
        EXPECT_EQ(many.Iterations, one.Iterations);
    }
}

// A column of one value whose mean rounds off it must not be blown up by a
// scale of the rounding: it keeps the scale 1, and the fit its weight near 0.
TEST(RidgeLogistic, AConstantColumnKeepsTheScaleOne)
{
    HeldRows rows(2, 50);
    for (int k = 0; k < 1000; ++k)
        rows.Add({0.1, static_cast<double>(k % 2)}, k % 3 == 0);
    // The second column alternates 0 and 1, mean 0.5 and deviation 0.5, and shows the ordinary
    // scale beside the constant column's.
    const std::vector<ColumnScale> scales = ColumnScales(rows, 2);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(scales[0].Mean, 0.1, 1e-12);
    EXPECT_EQ(scales[0].Scale, 1.0);
    EXPECT_DOUBLE_EQ(scales[1].Mean, 0.5);
    EXPECT_DOUBLE_EQ(scales[1].Scale, 0.5);
    const RidgeLogisticFit fit = FitRidgeLogistic(rows, 1.0, 2);
    EXPECT_TRUE(fit.Converged);
    // A constant column can do nothing that the unpenalised intercept does not do for free, so the
    // penalty drives its weight to 0.
    EXPECT_LT(std::abs(fit.Weights[0]), 1e-6);
}

TEST(RidgeLogistic, ARidgeThatIsNotPositiveOrNoRowsAreRefused)
{
    HeldRows rows(1, 4);
    // With one good row, the ridge alone can be the reason for refusal; the last check has a good
    // ridge and no rows.
    rows.Add({1.0}, true);
    for (const double ridge : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(FitRidgeLogistic(rows, ridge, 1), std::invalid_argument) << ridge;
    EXPECT_THROW(FitRidgeLogistic(HeldRows(1, 4), 1.0, 1), std::invalid_argument);
}

// Rows that ask the stop once `readsBeforeStop` blocks are read, and count
// the blocks read after it: Ctrl-C during a fit must not wait for the
// regression's remaining passes over millions of rows.
class StoppingRows final : public LogisticRows {
public:
    StoppingRows(SweepStop& stop, int readsBeforeStop) : stop_(stop), left_(readsBeforeStop) {}
    std::size_t Columns() const override { return 1; }
    std::size_t Blocks() const override { return 50; }
    void Block(std::size_t block, std::vector<double>& columns, std::vector<double>& outcomes) const override
    {
        // Tested before the countdown, so the block that makes the request is not counted as read
        // after it. A start of 0 goes to -1 and on down, and requests nothing. The plain counters
        // suit the single thread the test uses.
        if (stop_.Requested())
            ++readAfterStop_;
        if (--left_ == 0)
            stop_.Request();
        columns.assign(10, static_cast<double>(block % 7));
        outcomes.assign(10, block % 2 == 0 ? 1.0 : 0.0);
    }
    int ReadAfterStop() const { return readAfterStop_; }

private:
    SweepStop& stop_;
    mutable int left_;
    mutable int readAfterStop_ = 0;
};

TEST(RidgeLogistic, AStopEndsTheFitWithinThePassUnderWay)
{
    // Asked before the fit, in the scales' first pass, in the second, and
    // in Newton's first step (each pass reads the 50 blocks).
    for (const int reads : {0, 1, 30, 75, 120}) {
        // 75 falls on the 25th block of the second pass and 120 on the 20th of the third. No block
        // may be read after the request, so the stop has to be looked at between blocks, not once
        // a pass.
        SCOPED_TRACE(reads);
        SweepStop stop;
        if (reads == 0)
            stop.Request();
        const StoppingRows rows(stop, reads);
        EXPECT_THROW(FitRidgeLogistic(rows, 1.0, 1, &stop), SweepStopped);
        EXPECT_EQ(rows.ReadAfterStop(), 0);
    }
}

TEST(CholeskySolve, SolvesASymmetricPositiveDefiniteSystem)
{
    // A = [[4, 2, 0], [2, 5, 1], [0, 1, 3]], x = (1, -2, 3).
    const std::vector<double> a{4, 2, 0, 2, 5, 1, 0, 1, 3};
    // b is A·x: 4 - 4 = 0, 2 - 10 + 3 = -5 and -2 + 9 = 7. The solver writes x over it.
    std::vector<double> b{0, -5, 7};
    CholeskySolve(a, b);
    EXPECT_NEAR(b[0], 1.0, 1e-14);
    EXPECT_NEAR(b[1], -2.0, 1e-14);
    EXPECT_NEAR(b[2], 3.0, 1e-14);
}

TEST(CholeskySolve, RefusesAMatrixThatIsNotPositiveDefinite)
{
    struct Case {
        const char* Name;
        std::vector<double> A;
    };
    // The second pivot is 1 - 1 = 0 for the singular matrix and 1 - 2 · 2 = -3 for the indefinite
    // one; the negative matrix already fails at its first, -1.
    const Case cases[] = {
        {"singular", {1, 1, 1, 1}},
        {"indefinite", {1, 2, 2, 1}},
        {"negative", {-1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<double> b{1, 1};
        EXPECT_THROW(CholeskySolve(c.A, b), std::runtime_error) << c.Name;
    }
}

}  // namespace
