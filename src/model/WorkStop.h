#pragma once

#include <atomic>
#include <stdexcept>

// A request, made from another thread while long work runs (a front end's
// Ctrl-C), that the work end without its result. The work reads it between
// blocks of its loops, so that asking costs nothing until it is asked, and
// throws WorkStopped: nothing is returned part done.
class WorkStop {
public:
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    bool Requested() const { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// Work that ended at a WorkStop's request, before it was done.
class WorkStopped : public std::runtime_error {
public:
    WorkStopped() : std::runtime_error("the work was stopped on request before it was done") {}
};

// Whether `stop` is given and has been requested.
inline bool StopRequested(const WorkStop* stop) { return stop != nullptr && stop->Requested(); }

// Throws WorkStopped when `stop` is given and has been requested.
inline void ThrowIfStopped(const WorkStop* stop)
{
    if (StopRequested(stop))
        throw WorkStopped();
}
