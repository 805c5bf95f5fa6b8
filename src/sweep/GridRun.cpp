#include "sweep/GridRun.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

// The failure of the earliest item in grid order, whichever thread met it
// first; kept under the runner's lock.
class EarliestFailure {
public:
    explicit EarliestFailure(std::int64_t count) : first_(count) {}

    void Keep(std::int64_t index, std::exception_ptr failure)
    {
        if (!failure_ || index < first_.load()) {
            first_.store(index);
            failure_ = std::move(failure);
        }
    }
    // Whether an item earlier than `index` has failed, so that it need not start.
    bool Before(std::int64_t index) const { return index > first_.load(); }
    void ThrowIfAny() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::atomic<std::int64_t> first_;  // read unlocked by the threads about to start an item
    std::exception_ptr failure_;
};

}  // namespace

void RunGridItems(std::size_t count, const GridRunOptions& options, const std::function<void(std::size_t)>& make,
                  const std::function<void(std::size_t)>& told)
{
#ifdef _OPENMP
    const int wanted = options.Threads > 0 ? options.Threads : omp_get_max_threads();
    const int team = static_cast<int>(std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(wanted)));
    // The threads left over share each item's own loops (those of a team of
    // one, whose loops are not nested in an active region): so no more run than asked.
    const int inner = std::max(1, wanted / team);
#endif
    const auto items = static_cast<std::int64_t>(count);
    std::mutex lock;
    // An exception must not leave an OpenMP region: each is kept, the earliest thrown after it.
    EarliestFailure failure(items);
    std::atomic<bool> skipped{false};
    const auto run = [&](std::int64_t k) {
        if (failure.Before(k))
            return;
        if (StopRequested(options.Stop)) {
            skipped.store(true);
            return;
        }
        const auto at = static_cast<std::size_t>(k);
        try {
            make(at);
        } catch (...) {
            const std::lock_guard guard(lock);
            failure.Keep(k, std::current_exception());
            return;
        }
        const std::lock_guard guard(lock);
        try {
            told(at);
        } catch (...) {
            failure.Keep(k, std::current_exception());
        }
    };
#pragma omp parallel num_threads(team)
    {
#ifdef _OPENMP
        omp_set_num_threads(inner);
#endif
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t k = 0; k < items; ++k)
            run(k);
    }
    failure.ThrowIfAny();
    if (skipped.load())
        throw SweepStopped();
}
