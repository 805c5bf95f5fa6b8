#pragma once

#include <atomic>
#include <stdexcept>

// A request to stop a sweep, made from another thread while it runs (a
// front end's Ctrl-C): once it is made no network starts, the ones running
// finish, every thread of the sweep is joined and the sweep throws
// SweepStopped. The rows done before are told as usual, so a folder's sweep
// can be resumed from them.
class SweepStop {
public:
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    bool Requested() const { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// A sweep that ended at a SweepStop's request before all its networks were done.
class SweepStopped : public std::runtime_error {
public:
    SweepStopped() : std::runtime_error("the sweep was stopped before all its networks were done") {}
};
