#pragma once

#include "model/WorkStop.h"

#include <cstdint>

// How a loop over many nodes reads a WorkStop: once a block of iterations,
// when an iteration's index starts a block, so that a loop that is not
// asked to stop pays a test of its index and nothing more. A loop shared
// among the cores keeps one in each thread (firstprivate): an exception
// must not leave an OpenMP loop, so it skips the iterations left once
// Stopped, and the caller calls ThrowIfStopped after the loop.
class StopPoll {
public:
    explicit StopPoll(const WorkStop* stop) : stop_(stop) {}

    // Whether the stop was requested when the block of iteration `k` began
    // (or the last block this poll read, in a thread that starts mid-block).
    bool Stopped(std::int64_t k)
    {
        if (k % Block == 0)
            stopped_ = stop_ != nullptr && stop_->Requested();
        return stopped_;
    }

    // For a loop on one thread: throws WorkStopped when Stopped(k).
    void Check(std::int64_t k)
    {
        if (Stopped(k))
            throw WorkStopped();
    }

private:
    // Short enough that a stop is answered within a fraction of a second
    // even by the slowest loop on one core, long enough that reading it costs nothing.
    static constexpr std::int64_t Block = 1024;
    const WorkStop* stop_;
    bool stopped_ = false;
};
