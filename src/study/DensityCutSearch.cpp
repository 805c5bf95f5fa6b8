/*
 * Searches, for each density cut of a grid, the logit cut with the highest mean F1, and keeps the
 * best pair. BestDensityCut checks its input, derives each node's network and each network's truth
 * count, and shares them read-only among threads through one CutSweep. Each call of Best sorts the
 * nodes by shifted logit, then flags them in turn at constant cost. MeanF1At scores one given pair
 * directly, by the same flagging rule and NetworkF1.
 */
#include "study/DensityCutSearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

// Starts must hold at least its leading 0: on an empty vector the subtraction would wrap round to
// a huge count.
std::size_t NetworkCount(const CutNodes& nodes) { return nodes.Starts.size() - 1; }

// Each node's network, by its place.
std::vector<std::uint32_t> NetworkOfNodes(const CutNodes& nodes)
{
    std::vector<std::uint32_t> network(nodes.Logits.size());
    for (std::size_t n = 0; n < NetworkCount(nodes); ++n)
        std::fill(network.begin() + static_cast<std::ptrdiff_t>(nodes.Starts[n]),
                  network.begin() + static_cast<std::ptrdiff_t>(nodes.Starts[n + 1]), static_cast<std::uint32_t>(n));
    return network;
}

std::vector<std::size_t> TruthCounts(const CutNodes& nodes)
{
    std::vector<std::size_t> truth(NetworkCount(nodes), 0);
    for (std::size_t n = 0; n < truth.size(); ++n)
        for (std::size_t i = nodes.Starts[n]; i < nodes.Starts[n + 1]; ++i)
            truth[n] += nodes.InTruth[i] != 0 ? 1 : 0;
    return truth;
}

struct Counts {
    std::size_t Flagged = 0;
    std::size_t Found = 0;
    std::size_t Accepted = 0;  // flagged in T+ but not in T
};

// The best cut of one density cut, lowering the cut past one value after
// another from above every node: each network's counts and its F1 change as
// its nodes are passed.
class CutSweep {
public:
    CutSweep(const CutNodes& nodes, const std::vector<std::uint32_t>& network, const std::vector<std::size_t>& truth)
        : nodes_(nodes), network_(network), truth_(truth)
    {
        // Only networks with truth count in the mean; BestDensityCut makes sure there is at least
        // one, so Best does not divide by zero.
        for (const std::size_t t : truth)
            judged_ += t > 0 ? 1 : 0;
    }

    DensityCut Best(double densityCut) const
    {
        const std::size_t count = nodes_.Logits.size();
        // Highest first; equal values by their place, so that the order is one.
        std::vector<Shifted> order(count);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = {nodes_.Logits[i] - densityCut * nodes_.Densities[i], static_cast<std::uint32_t>(i)};
        std::sort(order.begin(), order.end(), [](const Shifted& a, const Shifted& b) {
            return a.Value > b.Value || (a.Value == b.Value && a.Node < b.Node);
        });
        std::vector<Counts> counts(truth_.size());
        std::vector<double> f1(truth_.size(), 0.0);
        double sum = 0.0;
        DensityCut best{0.0, densityCut, -1.0};
        for (std::size_t k = 0; k < count;) {
            const double value = order[k].Value;
            // Nodes of equal value fall on the same side of every cut, so the mean is taken only
            // after the whole group is flagged.
            for (; k < count && order[k].Value == value; ++k)
                sum += Flag(order[k].Node, counts, f1);
            // Lower cuts come later: an equal mean keeps the lower one.
            const double mean = sum / static_cast<double>(judged_);
            if (mean >= best.MeanF1) {
                // For the values 3 and 1 the cuts tried are 2 and, with nothing below, 0. The flag
                // test is strict, so a cut must lie under the value it lets in.
                const double below = k < count ? order[k].Value : value - 2.0;
                best.Cut = below + (value - below) / 2;
                best.MeanF1 = mean;
            }
        }
        return best;
    }

private:
    struct Shifted {
        double Value = 0.0;  // logit − density cut · density
        std::uint32_t Node = 0;
    };

    // Flags node i: its network's counts and F1 change; returns the change of the F1.
    double Flag(std::uint32_t i, std::vector<Counts>& counts, std::vector<double>& f1) const
    {
        const std::uint32_t n = network_[i];
        Counts& c = counts[n];
        ++c.Flagged;
        if (nodes_.InTruth[i] != 0)
            ++c.Found;
        else if (nodes_.InTruthPlus[i] != 0)
            ++c.Accepted;
        if (truth_[n] == 0)
            return 0.0;
        // Accepted leaves out T here, so Found is added back. Returning only the difference lets
        // Best keep a running sum instead of adding up all networks again.
        const double now = NetworkF1(c.Flagged, c.Found, c.Found + c.Accepted, truth_[n]);
        const double change = now - f1[n];
        f1[n] = now;
        return change;
    }

    const CutNodes& nodes_;
    const std::vector<std::uint32_t>& network_;
    const std::vector<std::size_t>& truth_;
    std::size_t judged_ = 0;
};

}  // namespace

double NetworkF1(std::size_t flagged, std::size_t found, std::size_t accepted, std::size_t truth)
{
    // Returning early also keeps the division below from becoming 0 / 0.
    if (flagged == 0 || found == 0)
        return 0.0;
    // 2PR / (P + R) with P = accepted / flagged and R = found / truth.
    const double a = static_cast<double>(accepted);
    const double f = static_cast<double>(found);
    // With 5 flagged, 2 found, 3 accepted and a truth of 4 this is 12 / (12 + 10), about 0.545, as
    // P = 0.6 and R = 0.5 give.
    return 2.0 * a * f / (a * static_cast<double>(truth) + f * static_cast<double>(flagged));
}

std::vector<double> DensityCutGrid()
{
    std::vector<double> grid;
    // Dividing a whole number each time keeps rounding errors from building up along the grid.
    for (int k = -40; k <= 40; ++k)
        grid.push_back(k / 10.0);
    return grid;
}

double MeanF1At(const CutNodes& nodes, double cut, double densityCut)
{
    double sum = 0.0;
    std::size_t judged = 0;
    for (std::size_t n = 0; n < NetworkCount(nodes); ++n) {
        Counts c;
        std::size_t truth = 0;
        for (std::size_t i = nodes.Starts[n]; i < nodes.Starts[n + 1]; ++i) {
            const bool inTruth = nodes.InTruth[i] != 0;
            truth += inTruth ? 1 : 0;
            if (!(nodes.Logits[i] > cut + densityCut * nodes.Densities[i]))
                continue;
            ++c.Flagged;
            c.Found += inTruth ? 1 : 0;
            // Unlike in Flag, Accepted counts the nodes of T too, so it goes to NetworkF1 without
            // Found added.
            c.Accepted += nodes.InTruthPlus[i] != 0 || inTruth ? 1 : 0;
        }
        if (truth == 0)
            continue;
        ++judged;
        sum += NetworkF1(c.Flagged, c.Found, c.Accepted, truth);
    }
    if (judged == 0)
        throw std::invalid_argument("no network has a node on the alpha-boundary");
    return sum / static_cast<double>(judged);
}

DensityCut BestDensityCut(const CutNodes& nodes, std::span<const double> grid, int threads, const SweepStop* stop)
{
    if (grid.empty())
        throw std::invalid_argument("no density cut to try");
    if (nodes.Logits.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("too many nodes to choose a cut on");
    const std::vector<std::size_t> truth = TruthCounts(nodes);
    if (std::all_of(truth.begin(), truth.end(), [](std::size_t t) { return t == 0; }))
        throw std::invalid_argument("no network has a node on the alpha-boundary");
    const std::vector<std::uint32_t> network = NetworkOfNodes(nodes);
    const CutSweep sweep(nodes, network, truth);
    std::vector<DensityCut> best(grid.size());
    const auto count = static_cast<std::int64_t>(grid.size());
#ifdef _OPENMP
    const int wanted = threads > 0 ? threads : omp_get_max_threads();
    // No more threads than density cuts: 3 cuts with 8 threads wanted make a team of 3.
    const int team = static_cast<int>(std::clamp<std::size_t>(grid.size(), 1, static_cast<std::size_t>(wanted)));
#else
    (void)threads;
#endif
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
    // An exception may not leave an OpenMP loop, so a stop only skips iterations here and is
    // thrown after the loop. Each iteration writes its own slot of best, so no lock is needed.
    for (std::int64_t k = 0; k < count; ++k)
        if (!StopRequested(stop))
            best[static_cast<std::size_t>(k)] = sweep.Best(grid[static_cast<std::size_t>(k)]);
    ThrowIfSweepStopped(stop);
    // Scanning in grid order with a strict comparison makes the choice independent of which thread
    // finished first.
    DensityCut chosen = best.front();
    for (const DensityCut& candidate : best)
        if (candidate.MeanF1 > chosen.MeanF1)
            chosen = candidate;
    return chosen;
}
