/*
 * Fits a sequence of regression trees to binned rows by gradient boosting on the logistic loss.
 * Each feature's values are reduced once to byte-sized bins, and every tree is then grown level by
 * level from histograms of gradient and curvature over those bins. After each tree, its leaf
 * values are added to the rows' logits in place, so the next tree's gradients measure the error
 * that is left. The settings must be checked before any binning, and a row's leaf can be read back
 * only until the next tree is grown.
 */
#include "study/BoostedTrees.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <stdexcept>
#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

constexpr std::size_t Features = HopProfileFeatureCount;
// At most so many rows a feature's quantiles are taken over: plenty for 64 thresholds.
constexpr std::size_t MostQuantileRows = 1 << 18;
// A row's bin of a feature is a byte: CheckTreeBoosting keeps the bins to this many.
constexpr std::size_t HistogramBins = 256;
// Curvature at least this a node, so that a leaf of sure nodes keeps a finite value.
constexpr double LeastCurvature = 1e-12;

// A count of zero or less means OpenMP's own default; a build without OpenMP runs on one thread
// whatever is asked.
int ThreadsOf(int threads)
{
#ifdef _OPENMP
    return threads > 0 ? threads : omp_get_max_threads();
#else
    (void)threads;
    return 1;
#endif
}

// A feature's thresholds: its distinct quantiles, ascending. A value's bin is
// how many thresholds lie below it, so bin ≤ b exactly when value ≤ threshold b.
std::vector<double> ThresholdsOf(const std::vector<HopProfileRow>& rows, std::size_t feature, int bins)
{
    // The step is at least 1, since a step of 0 for a small set of rows would never end the loop.
    // With 1,048,576 rows it is 4, so 262,144 values are sorted.
    const std::size_t every = std::max<std::size_t>(1, rows.size() / MostQuantileRows);
    std::vector<double> values;
    for (std::size_t r = 0; r < rows.size(); r += every)
        values.push_back(rows[r][feature]);
    std::sort(values.begin(), values.end());
    std::vector<double> thresholds;
    for (int k = 1; k < bins; ++k) {
        // With 1000 values and 4 bins this picks indices 250, 500 and 750. As k stays below bins,
        // the index stays inside the values, provided there is at least one row.
        const double value = values[values.size() * static_cast<std::size_t>(k) / static_cast<std::size_t>(bins)];
        // Repeated quantiles collapse into one, so a feature may end with fewer thresholds than
        // asked. A constant feature ends with none and is never split on.
        if (thresholds.empty() || value > thresholds.back())
            thresholds.push_back(value);
    }
    // A threshold at the largest value would send every row left.
    while (!thresholds.empty() && thresholds.back() >= values.back())
        thresholds.pop_back();
    return thresholds;
}

// The loss's first and second derivatives summed over a set of rows: all that a leaf's value and a
// split's gain need.
struct Sums {
    double Gradient = 0.0;
    double Curvature = 0.0;
};

// The rows binned, feature after feature, with what each tree's growth needs.
class TreeGrowth {
public:
    TreeGrowth(const BoostingRows& rows, const TreeBoosting& boosting, int threads)
        : boosting_(boosting), rows_(rows.Rows.size()), threads_(ThreadsOf(threads)),
          bins_(Features * rows_), gradient_(rows_), curvature_(rows_), nodeOf_(rows_)
    {
        for (std::size_t f = 0; f < Features; ++f) {
            thresholds_[f] = ThresholdsOf(rows.Rows, f, boosting.Bins);
            const std::vector<double>& t = thresholds_[f];
            // With thresholds 1, 3 and 5, the value 3 gets bin 1, 4 gets bin 2 and 9 gets bin 3.
            // At most 255 thresholds exist, so the result fits a byte.
            for (std::size_t r = 0; r < rows_; ++r)
                bins_[f * rows_ + r] = static_cast<std::uint8_t>(
                    std::lower_bound(t.begin(), t.end(), rows.Rows[r][f]) - t.begin());
        }
    }

    // Expects the same rows the bins were made from: only the logits and targets are read afresh
    // for each tree.
    HopProfileTree Grow(const BoostingRows& rows)
    {
        TakeGradients(rows);
        std::fill(nodeOf_.begin(), nodeOf_.end(), 0);
        HopProfileTree tree;
        tree.Nodes.resize(1);
        std::vector<Sums> sums(1);
        std::vector<int> frontier{0};
        for (int level = 0; level < boosting_.Depth && !frontier.empty(); ++level)
            frontier = SplitLevel(tree, sums, frontier, level == 0);
        // A damped Newton step for each leaf; sums[k] belongs to node k. A gradient of -3,
        // curvature 2, ridge 1 and rate 0.1 give 0.1, which raises the logits of its rows.
        for (std::size_t k = 0; k < tree.Nodes.size(); ++k)
            if (tree.Nodes[k].IsLeaf())
                tree.Nodes[k].Value = -boosting_.LearningRate * sums[k].Gradient /
                                      (sums[k].Curvature + boosting_.LeafRidge);
        return tree;
    }

    // The leaf each row reached in the last tree grown.
    int NodeOf(std::size_t row) const { return nodeOf_[row]; }

private:
    void TakeGradients(const BoostingRows& rows)
    {
        const auto count = static_cast<std::int64_t>(rows_);
#pragma omp parallel for schedule(static) num_threads(threads_)
        for (std::int64_t r = 0; r < count; ++r) {
            const auto at = static_cast<std::size_t>(r);
            // A logit of 0 gives p = 0.5; with target 1 the gradient is -0.5 and the curvature
            // 0.25.
            const double p = 1.0 / (1.0 + std::exp(-rows.Logits[at]));
            gradient_[at] = p - rows.Targets[at];
            curvature_[at] = std::max(p * (1.0 - p), LeastCurvature);
        }
    }

    // Each node of the frontier's sums over every bin of every feature, feature
    // by feature on one thread each, rows in order: the same whatever the threads.
    std::vector<Sums> Histograms(const std::vector<int>& slotOf, std::size_t slots) const
    {
        // Laid out by feature, then frontier slot, then bin. Each feature's block is written by a
        // single thread, so the additions need no lock.
        std::vector<Sums> histogram(Features * slots * HistogramBins);
        const auto features = static_cast<std::int64_t>(Features);
#pragma omp parallel for schedule(static, 1) num_threads(threads_)
        for (std::int64_t f = 0; f < features; ++f) {
            const auto feature = static_cast<std::size_t>(f);
            const std::uint8_t* bin = bins_.data() + feature * rows_;
            Sums* out = histogram.data() + feature * slots * HistogramBins;
            for (std::size_t r = 0; r < rows_; ++r) {
                // A negative slot marks a node off the frontier: its rows settled in a leaf at an
                // earlier level.
                const int slot = slotOf[static_cast<std::size_t>(nodeOf_[r])];
                if (slot < 0)
                    continue;
                Sums& s = out[static_cast<std::size_t>(slot) * HistogramBins + bin[r]];
                s.Gradient += gradient_[r];
                s.Curvature += curvature_[r];
            }
        }
        return histogram;
    }

    struct Split {
        double Gain = 0.0;
        std::size_t Feature = 0;
        std::size_t Bin = 0;
        Sums Left, Right;
    };

    double Score(const Sums& s) const { return s.Gradient * s.Gradient / (s.Curvature + boosting_.LeafRidge); }

    // Sweeps each feature's bins upward, growing the left side and taking the right by
    // subtraction. With ridge 1, sides of gradient -3 and 3, each of curvature 2, score 3 + 3
    // against a parent of 0: a gain of 6. Ties keep the first feature and bin met, and a gain left
    // at 0 tells the caller not to split.
    Split BestSplit(const Sums* histogram, std::size_t slot, std::size_t slots, const Sums& total) const
    {
        Split best;
        const double parent = Score(total);
        for (std::size_t f = 0; f < Features; ++f) {
            const Sums* h = histogram + (f * slots + slot) * HistogramBins;
            Sums left;
            for (std::size_t b = 0; b < thresholds_[f].size(); ++b) {
                left.Gradient += h[b].Gradient;
                left.Curvature += h[b].Curvature;
                const Sums right{total.Gradient - left.Gradient, total.Curvature - left.Curvature};
                // The weight is curvature, not a row count: a row adds at most 0.25, so a least
                // weight of 1 needs four rows or more.
                if (left.Curvature < boosting_.LeastLeafWeight || right.Curvature < boosting_.LeastLeafWeight)
                    continue;
                const double gain = Score(left) + Score(right) - parent;
                if (gain > best.Gain)
                    best = {gain, f, b, left, right};
            }
        }
        return best;
    }

    std::vector<int> SplitLevel(HopProfileTree& tree, std::vector<Sums>& sums, const std::vector<int>& frontier,
                                bool root)
    {
        std::vector<int> slotOf(tree.Nodes.size(), -1);
        for (std::size_t s = 0; s < frontier.size(); ++s)
            slotOf[static_cast<std::size_t>(frontier[s])] = static_cast<int>(s);
        const std::vector<Sums> histogram = Histograms(slotOf, frontier.size());
        // Every row falls in one bin of each feature, so the first feature's bins alone add up to
        // the root's totals. Deeper nodes get theirs from the split that made them.
        if (root)
            for (std::size_t b = 0; b < HistogramBins; ++b) {
                sums[0].Gradient += histogram[b].Gradient;
                sums[0].Curvature += histogram[b].Curvature;
            }
        std::vector<int> next;
        // Sized before any child is added; -1 marks a node not split at this level, whose rows
        // stay where they are.
        std::vector<int> splitFeature(tree.Nodes.size(), -1);
        std::vector<std::size_t> splitBin(tree.Nodes.size(), 0);
        for (std::size_t s = 0; s < frontier.size(); ++s) {
            const auto node = static_cast<std::size_t>(frontier[s]);
            const Split split = BestSplit(histogram.data(), s, frontier.size(), sums[node]);
            if (split.Gain <= 0.0)
                continue;
            // Children take the next two ids: in a tree of 3 nodes they are 3 and 4. Their sums
            // are pushed in the same order, left first, to keep both lists aligned.
            const int left = static_cast<int>(tree.Nodes.size());
            tree.Nodes[node] = {static_cast<int>(split.Feature), thresholds_[split.Feature][split.Bin], left, left + 1, 0.0};
            tree.Nodes.resize(tree.Nodes.size() + 2);
            sums.push_back(split.Left);
            sums.push_back(split.Right);
            splitFeature[node] = static_cast<int>(split.Feature);
            splitBin[node] = split.Bin;
            next.push_back(left);
            next.push_back(left + 1);
        }
        for (std::size_t r = 0; r < rows_; ++r) {
            const auto node = static_cast<std::size_t>(nodeOf_[r]);
            if (node >= splitFeature.size() || splitFeature[node] < 0)
                continue;
            const auto f = static_cast<std::size_t>(splitFeature[node]);
            // Comparing bins sends a row the same way as comparing its value with the stored
            // threshold.
            nodeOf_[r] = bins_[f * rows_ + r] <= splitBin[node] ? tree.Nodes[node].Left : tree.Nodes[node].Right;
        }
        return next;
    }

    // Held by reference, so the settings must outlive the growth.
    const TreeBoosting& boosting_;
    // Must stay declared ahead of the vectors below, which are sized from it: members are
    // initialised in declaration order.
    std::size_t rows_;
    int threads_;
    std::array<std::vector<double>, Features> thresholds_;
    std::vector<std::uint8_t> bins_;
    std::vector<double> gradient_, curvature_;
    std::vector<int> nodeOf_;
};

}  // namespace

void CheckTreeBoosting(const TreeBoosting& boosting)
{
    if (boosting.Trees < 0 || boosting.Trees > 4096)
        throw std::invalid_argument("the trees must be 0 to 4096, not " + std::to_string(boosting.Trees));
    if (boosting.Depth < 1 || boosting.Depth > 8)
        throw std::invalid_argument("the depth must be 1 to 8, not " + std::to_string(boosting.Depth));
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(boosting.LearningRate > 0.0 && boosting.LearningRate <= 1.0))
        throw std::invalid_argument("the learning rate must be above 0 and at most 1");
    if (!(boosting.LeafRidge >= 0.0) || !std::isfinite(boosting.LeafRidge))
        throw std::invalid_argument("the leaf ridge must be a finite number of at least 0");
    if (!(boosting.LeastLeafWeight >= 0.0) || !std::isfinite(boosting.LeastLeafWeight))
        throw std::invalid_argument("the least leaf weight must be a finite number of at least 0");
    if (boosting.Bins < 2 || boosting.Bins > static_cast<int>(HistogramBins))
        throw std::invalid_argument("the bins must be 2 to " + std::to_string(HistogramBins) + ", not " +
                                    std::to_string(boosting.Bins));
}

std::vector<HopProfileTree> BoostTrees(BoostingRows& rows, const TreeBoosting& boosting, int threads,
                                       const SweepStop* stop)
{
    CheckTreeBoosting(boosting);
    if (rows.Targets.size() != rows.Rows.size() || rows.Logits.size() != rows.Rows.size())
        throw std::invalid_argument("the rows, targets and logits must be as many");
    std::vector<HopProfileTree> trees;
    // Returning here on empty rows also protects the threshold search, which reads the largest
    // value.
    if (boosting.Trees == 0 || rows.Rows.empty())
        return trees;
    TreeGrowth growth(rows, boosting, threads);
    for (int t = 0; t < boosting.Trees; ++t) {
        // A stop takes effect between trees; if this throws, the logits already include the trees
        // grown so far.
        ThrowIfSweepStopped(stop);
        trees.push_back(growth.Grow(rows));
        const HopProfileTree& tree = trees.back();
        for (std::size_t r = 0; r < rows.Rows.size(); ++r)
            rows.Logits[r] += tree.Nodes[static_cast<std::size_t>(growth.NodeOf(r))].Value;
    }
    return trees;
}
