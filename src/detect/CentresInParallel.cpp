#include "detect/CentresInParallel.h"

#include "detect/CellOrderedLinks.h"
#include "detect/FlatCentreJudge.h"
#include "model/QuietDisplay.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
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

// Whether the centres are judged from a copy of the links in cell order:
// when they are a good part of the network (a copy for a few costs more than
// it saves), its links are listed once per end, and a second copy of them
// fits the budget the network was held to.
bool InCells(const NetworkState& network, int centres)
{
    return network.LinksListedOncePerEnd() && std::int64_t{centres} * 8 >= network.NodeCount &&
           network.NeighbourLinks() <= network.MemoryBudget / (2 * sizeof(int));
}

// The slots of the ids first .. last - 1, in slot order.
std::vector<int> SlotsOf(const CellOrderedLinks& links, int first, int last)
{
    std::vector<int> slots;
    slots.reserve(static_cast<std::size_t>(last - first));
    for (int slot = 0; slot < links.Nodes(); ++slot) {
        const int id = links.IdAt(slot);
        if (id >= first && id < last)
            slots.push_back(slot);
    }
    return slots;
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
    std::vector<FlatCentreJudge> judges;
    for (int t = 0; t < threads; ++t)
        judges.emplace_back(options.KeepCycleSets, network.LinksListedOncePerEnd());
    const std::optional<CellOrderedLinks> cells =
        InCells(network, centres) ? std::optional<CellOrderedLinks>(std::in_place, network) : std::nullopt;
    std::vector<int> pairs(static_cast<std::size_t>(std::min(centres, BlockCentres)));
    for (int first = 0; first < centres; first += BlockCentres) {
        const int last = std::min(centres, first + BlockCentres);
        // Slots when judged from the copy, ids otherwise.
        const std::vector<int> order = cells ? SlotsOf(*cells, first, last) : IdsByCell(network, first, last);
        // An exception must not leave an OpenMP region: it is kept, and thrown after it.
        EarliestFailure failure;
        const int count = last - first;
        // A stop skips every centre left; a failure only the centres after it.
        StopPoll poll(options.Stop);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 64) firstprivate(poll)
        for (int k = 0; k < count; ++k) {
            if (poll.Stopped(k))
                continue;
            const int place = order[static_cast<std::size_t>(k)];
            const int i = cells ? cells->IdAt(place) : place;
            if (failure.Passed(i))
                continue;
            try {
                FlatCentreJudge& judge = judges[static_cast<std::size_t>(ThreadNumber())];
                QuietDisplay quiet;
                verdicts[static_cast<std::size_t>(i)] =
                    cells ? judge.JudgeInCells(*cells, place, quiet)
                          : judge.Judge(network, i, NeighbourhoodMarks{&network.Nodes[i]}, quiet);
                pairs[static_cast<std::size_t>(i - first)] = judge.PairsRecorded();
            } catch (...) {
                failure.Keep(i, std::current_exception());
            }
        }
        // Nothing of a stopped run is shown: it has no verdicts.
        ThrowIfStopped(options.Stop);
        const int shown = failure ? failure.Centre() : last;
        for (int i = first; i < shown; ++i)
            ShowJudged(network.Nodes[i], verdicts[static_cast<std::size_t>(i)], pairs[static_cast<std::size_t>(i - first)],
                       display);
        if (failure)
            failure.Throw();
    }
    return verdicts;
}
