#include "study/RidgeLogistic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

int TeamOf(int threads, std::size_t blocks)
{
#ifdef _OPENMP
    const int wanted = threads > 0 ? threads : omp_get_max_threads();
    return static_cast<int>(std::clamp<std::size_t>(blocks, 1, static_cast<std::size_t>(wanted)));
#else
    (void)threads;
    (void)blocks;
    return 1;
#endif
}

// Sums of each block, made in parallel and added in block order: `sum`
// adds block b's values to the vector it is given, in that block's row order.
// Once `stop` is requested the blocks not begun are skipped and SweepStopped is thrown.
template <class BlockSum>
std::vector<double> InBlockOrder(const LogisticRows& rows, std::size_t width, int threads, const SweepStop* stop,
                                 BlockSum&& sum)
{
    const std::size_t blocks = rows.Blocks();
    std::vector<std::vector<double>> partial(blocks, std::vector<double>(width, 0.0));
    const auto count = static_cast<std::int64_t>(blocks);
#pragma omp parallel num_threads(TeamOf(threads, blocks))
    {
        std::vector<double> columns;
        std::vector<double> outcomes;
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t b = 0; b < count; ++b) {
            if (StopRequested(stop))
                continue;
            const auto at = static_cast<std::size_t>(b);
            rows.Block(at, columns, outcomes);
            sum(columns, outcomes, partial[at]);
        }
    }
    ThrowIfSweepStopped(stop);
    std::vector<double> total(width, 0.0);
    for (const std::vector<double>& block : partial)
        for (std::size_t k = 0; k < width; ++k)
            total[k] += block[k];
    return total;
}

// ln(1 + e^η) without overflow.
double SoftPlus(double eta) { return eta > 0 ? eta + std::log1p(std::exp(-eta)) : std::log1p(std::exp(eta)); }

// The logistic's chance and its complement, each without cancellation.
double Chance(double eta) { return eta >= 0 ? 1.0 / (1.0 + std::exp(-eta)) : std::exp(eta) / (1.0 + std::exp(eta)); }

// The objective, its gradient and its Hessian (negated: positive definite)
// at one point, over the standardised columns with a first column of ones.
struct Evaluation {
    double Objective = 0.0;
    std::vector<double> Gradient;
    std::vector<double> Hessian;  // n × n, lower triangle
};

class Standardised {
public:
    Standardised(const LogisticRows& rows, std::vector<ColumnScale> scales) : rows_(rows), scales_(std::move(scales)) {}

    std::size_t Width() const { return scales_.size() + 1; }

    // The row's standardised columns after a 1, for each row of a block.
    void Extended(const std::vector<double>& columns, std::size_t row, std::vector<double>& u) const
    {
        const std::size_t c = scales_.size();
        u[0] = 1.0;
        for (std::size_t j = 0; j < c; ++j)
            u[j + 1] = (columns[row * c + j] - scales_[j].Mean) / scales_[j].Scale;
    }

    Evaluation At(const std::vector<double>& beta, double ridge, int threads, const SweepStop* stop) const
    {
        const std::size_t n = Width();
        // The objective, then the gradient, then the Hessian's lower triangle as a square.
        const std::vector<double> sums = InBlockOrder(
            rows_, 1 + n + n * n, threads, stop,
            [&](const std::vector<double>& columns, const std::vector<double>& outcomes, std::vector<double>& sum) {
                std::vector<double> u(n);
                for (std::size_t r = 0; r < outcomes.size(); ++r) {
                    Extended(columns, r, u);
                    double eta = 0.0;
                    for (std::size_t j = 0; j < n; ++j)
                        eta += beta[j] * u[j];
                    const double y = outcomes[r];
                    const double p = Chance(eta);
                    const double weight = p * Chance(-eta);
                    sum[0] += y * eta - SoftPlus(eta);
                    for (std::size_t j = 0; j < n; ++j)
                        sum[1 + j] += (y - p) * u[j];
                    double* hessian = sum.data() + 1 + n;
                    for (std::size_t j = 0; j < n; ++j) {
                        const double wj = weight * u[j];
                        for (std::size_t k = 0; k <= j; ++k)
                            hessian[j * n + k] += wj * u[k];
                    }
                }
            });
        Evaluation e;
        e.Objective = sums[0];
        e.Gradient.assign(sums.begin() + 1, sums.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        e.Hessian.assign(sums.begin() + 1 + static_cast<std::ptrdiff_t>(n), sums.end());
        for (std::size_t j = 1; j < n; ++j) {
            e.Objective -= 0.5 * ridge * beta[j] * beta[j];
            e.Gradient[j] -= ridge * beta[j];
            e.Hessian[j * n + j] += ridge;
        }
        return e;
    }

    const std::vector<ColumnScale>& Scales() const { return scales_; }

private:
    const LogisticRows& rows_;
    std::vector<ColumnScale> scales_;
};

// A step may lower the objective only by what rounding makes of it.
bool NoWorse(double after, double before) { return after >= before - 1e-12 * (1.0 + std::abs(before)); }

double LargestOf(const std::vector<double>& values)
{
    double largest = 0.0;
    for (const double v : values)
        largest = std::max(largest, std::abs(v));
    return largest;
}

RidgeLogisticFit FoldedBack(const std::vector<double>& beta, const std::vector<ColumnScale>& scales)
{
    RidgeLogisticFit fit;
    fit.Intercept = beta[0];
    fit.Weights.resize(scales.size());
    for (std::size_t j = 0; j < scales.size(); ++j) {
        fit.Weights[j] = beta[j + 1] / scales[j].Scale;
        fit.Intercept -= fit.Weights[j] * scales[j].Mean;
    }
    return fit;
}

}  // namespace

std::vector<ColumnScale> ColumnScales(const LogisticRows& rows, int threads, const SweepStop* stop)
{
    const std::size_t c = rows.Columns();
    // The count and each column's sum, then the squares about the mean: two passes, for the precision.
    const std::vector<double> sums =
        InBlockOrder(rows, c + 1, threads, stop, [c](const std::vector<double>& columns, const std::vector<double>& outcomes, std::vector<double>& sum) {
            sum[c] += static_cast<double>(outcomes.size());
            for (std::size_t r = 0; r < outcomes.size(); ++r)
                for (std::size_t j = 0; j < c; ++j)
                    sum[j] += columns[r * c + j];
        });
    const double count = sums[c];
    if (count == 0)
        throw std::invalid_argument("the logistic regression has no rows");
    std::vector<double> means(c);
    for (std::size_t j = 0; j < c; ++j)
        means[j] = sums[j] / count;
    const std::vector<double> squares =
        InBlockOrder(rows, c, threads, stop, [&](const std::vector<double>& columns, const std::vector<double>& outcomes, std::vector<double>& sum) {
            for (std::size_t r = 0; r < outcomes.size(); ++r)
                for (std::size_t j = 0; j < c; ++j) {
                    const double d = columns[r * c + j] - means[j];
                    sum[j] += d * d;
                }
        });
    std::vector<ColumnScale> scales(c);
    for (std::size_t j = 0; j < c; ++j) {
        const double deviation = std::sqrt(squares[j] / count);
        // A column of one value, but for the rounding of its mean, would be blown up by its scale.
        const bool constant = !(deviation > 1e-9 * std::max(1.0, std::abs(means[j])));
        scales[j] = {means[j], constant ? 1.0 : deviation};
    }
    return scales;
}

RidgeLogisticFit FitRidgeLogistic(const LogisticRows& rows, double ridge, int threads, const SweepStop* stop)
{
    if (!std::isfinite(ridge) || ridge <= 0)
        throw std::invalid_argument("the ridge must be a positive number");
    const Standardised design(rows, ColumnScales(rows, threads, stop));
    const std::size_t n = design.Width();
    std::vector<double> beta(n, 0.0);
    Evaluation here = design.At(beta, ridge, threads, stop);
    int steps = 0;
    bool converged = false;
    while (!converged && steps < MostRidgeLogisticSteps) {
        std::vector<double> step = here.Gradient;
        CholeskySolve(here.Hessian, step);
        // Newton's step, halved while it would lower the objective: far from the optimum a full one can overshoot.
        std::vector<double> next(n);
        Evaluation there;
        for (int halving = 0;; ++halving) {
            for (std::size_t j = 0; j < n; ++j)
                next[j] = beta[j] + step[j];
            there = design.At(next, ridge, threads, stop);
            if (NoWorse(there.Objective, here.Objective) || halving == 30)
                break;
            for (double& s : step)
                s *= 0.5;
        }
        ++steps;
        converged = LargestOf(step) < RidgeLogisticTolerance;
        beta = std::move(next);
        here = std::move(there);
    }
    RidgeLogisticFit fit = FoldedBack(beta, design.Scales());
    fit.Iterations = steps;
    fit.Converged = converged;
    return fit;
}

void CholeskySolve(std::vector<double> a, std::vector<double>& b)
{
    const std::size_t n = b.size();
    if (a.size() != n * n)
        throw std::invalid_argument("the matrix is not " + std::to_string(n) + " × " + std::to_string(n));
    // A = L·Lᵀ, L in the lower triangle of a.
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k)
            diagonal -= a[j * n + k] * a[j * n + k];
        if (!(diagonal > 0))
            throw std::runtime_error("the fit's equations are singular: the matrix is not positive definite");
        const double root = std::sqrt(diagonal);
        a[j * n + j] = root;
        for (std::size_t i = j + 1; i < n; ++i) {
            double value = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k)
                value -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = value / root;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double value = b[i];
        for (std::size_t k = 0; k < i; ++k)
            value -= a[i * n + k] * b[k];
        b[i] = value / a[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double value = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            value -= a[k * n + i] * b[k];
        b[i] = value / a[i * n + i];
    }
}
