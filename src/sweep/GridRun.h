#pragma once

#include "sweep/SweepStop.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// How the items of a grid (a sweep's networks, a fit's) are shared among the cores.
struct GridRunOptions {
    int Threads = 0;  // in all, 0: as many as the machine has
    // Asked before each item starts; none: the grid runs to its end.
    const SweepStop* Stop = nullptr;
};

// Runs make(k) for every item k of a grid of `count`, as many at once as
// there are threads (no more than items); when one runs at a time, the
// threads left over share its own loops. Then told(k), one item at a time
// under the runner's lock, in the order they finish. What either throws
// fails the item: once an item has failed, none after it in grid order
// starts, while one before it still runs and may fail first, so the failure
// thrown at the end is that of the earliest item in grid order among those
// that failed, whatever the timing. A failure in told is kept before the
// lock is let go, so that no item waiting to be told lets another start
// after it. Once options.Stop is requested no item starts; when that left
// some not run (and none failed) SweepStopped is thrown once the running
// ones are done.
void RunGridItems(std::size_t count, const GridRunOptions& options, const std::function<void(std::size_t)>& make,
                  const std::function<void(std::size_t)>& told);

// The same, keeping each item's result: make(k) returns it, told(k, result)
// is told of it, and the results come back in grid order.
template <class Result, class Make, class Told>
std::vector<Result> RunGridInOrder(std::size_t count, const GridRunOptions& options, Make&& make, Told&& told)
{
    std::vector<Result> results(count);
    RunGridItems(
        count, options, [&](std::size_t k) { results[k] = make(k); },
        [&](std::size_t k) { told(k, std::as_const(results[k])); });
    return results;
}
