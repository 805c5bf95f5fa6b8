#include "detect/CentresInParallel.h"

#include "detect/CentreJudge.h"
#include "model/QuietDisplay.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

// Large enough that the centres of a block, judged in cell order, share
// their neighbourhoods' records in the caches (and that starting the threads
// costs nothing beside the work); the block's verdicts are kept until its
// display calls are made.
constexpr int BlockCentres = 1 << 20;

// The failure of the lowest centre, whichever thread met it first.
class EarliestFailure {
public:
    void Keep(int centre, std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        if (centre < centre_.load()) {
            centre_.store(centre);
            failure_ = std::move(failure);
        }
    }
    // No centre after a failed one needs judging; one before it still does,
    // and may fail first, so the failure thrown is the same on every run.
    bool Passed(int centre) const { return centre > centre_.load(std::memory_order_relaxed); }
    // Read once the threads are done.
    explicit operator bool() const { return static_cast<bool>(failure_); }
    int Centre() const { return centre_.load(); }
    [[noreturn]] void Throw() const { std::rethrow_exception(failure_); }

private:
    std::mutex mutex_;
    std::atomic<int> centre_{INT_MAX};
    std::exception_ptr failure_;
};

int ThreadNumber()
{
#ifdef _OPENMP
    return omp_get_thread_num();
#else
    return 0;
#endif
}

// The sequential Run's display calls for one judged centre, in its order:
// pumps before and after the line, one per pair and one before the walk.
void ShowJudged(const Node_Attribute& node, const CentreVerdict& verdict, int pairs, NetworkDisplay& display)
{
    display.ProcessMessages();
    display.AddMemoLine("Click Point " + std::to_string(node.Id));
    display.ProcessMessages();
    for (int p = 0; p <= pairs; ++p)
        display.ProcessMessages();
    if (verdict.Boundary)
        MarkBoundaryNode(node, display);
}

// The centres in the order of the cells of the range they lie in, row by
// row: centres judged one after another then share most of their two-hop
// nodes, whose records stay in the caches, where in id order each centre
// reads records from all over a large network.
std::vector<int> CentresByCell(const NetworkState& network, int first, int last)
{
    const double side = std::max(1.0, network.CommRange);
    const auto cell = [&](int i) {
        const Node_Attribute& node = network.Nodes[i];
        return std::pair{static_cast<long long>(std::floor(node.Y / side)), static_cast<long long>(std::floor(node.X / side))};
    };
    std::vector<std::pair<std::pair<long long, long long>, int>> keyed;
    keyed.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i)
        keyed.emplace_back(cell(i), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

}  // namespace

int JudgementThreads(int wanted, int centres)
{
#ifdef _OPENMP
    // Inside a region that cannot start another (a sweep's networks, each on
    // a core of its own), a team would be one thread anyway.
    const bool nested = omp_get_active_level() >= omp_get_max_active_levels();
    const int threads = nested ? 1 : wanted > 0 ? wanted : omp_get_max_threads();
#else
    const int threads = 1;
    (void)wanted;
#endif
    return std::max(1, std::min(threads, centres));
}

std::vector<CentreVerdict> JudgeCentresInParallel(const NetworkState& network, NetworkDisplay& display,
                                                  const RunOptions& options, int centres, int threads)
{
    std::vector<CentreVerdict> verdicts(static_cast<std::size_t>(centres));
    std::vector<CentreJudge> judges;
    for (int t = 0; t < threads; ++t)
        judges.emplace_back(options.KeepCycleSets);
    std::vector<int> pairs(static_cast<std::size_t>(std::min(centres, BlockCentres)));
    for (int first = 0; first < centres; first += BlockCentres) {
        const int last = std::min(centres, first + BlockCentres);
        const std::vector<int> order = CentresByCell(network, first, last);
        // An exception must not leave an OpenMP region: it is kept, and thrown after it.
        EarliestFailure failure;
        const int count = last - first;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 64)
        for (int k = 0; k < count; ++k) {
            const int i = order[static_cast<std::size_t>(k)];
            if (failure.Passed(i))
                continue;
            try {
                CentreJudge& judge = judges[static_cast<std::size_t>(ThreadNumber())];
                QuietDisplay quiet;
                const NeighbourhoodMarks marks{&network.Nodes[i]};
                verdicts[static_cast<std::size_t>(i)] = judge.Judge(network, i, marks, quiet);
                pairs[static_cast<std::size_t>(i - first)] = judge.PairsRecorded();
            } catch (...) {
                failure.Keep(i, std::current_exception());
            }
        }
        const int shown = failure ? failure.Centre() : last;
        for (int i = first; i < shown; ++i)
            ShowJudged(network.Nodes[i], verdicts[static_cast<std::size_t>(i)], pairs[static_cast<std::size_t>(i - first)],
                       display);
        if (failure)
            failure.Throw();
    }
    return verdicts;
}
