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
        // A mask, not a signed remainder: a few instructions fewer in the quickest loops.
        if ((static_cast<std::uint64_t>(k) & (Block - 1)) == 0)
            stopped_ = StopRequested(stop_);
        return stopped_;
    }

    // For a loop on one thread: throws WorkStopped when Stopped(k).
    void Check(std::int64_t k)
    {
        if (Stopped(k))
            throw WorkStopped();
    }

private:
    // The slowest iteration, a dense network's node of several milliseconds
    // (an average degree of 500), makes a block a tenth of a second on one
    // core; the quickest, a node taken from a search's queue, still does far
    // more work in a block than the one read of the flag.
    static constexpr std::uint64_t Block = 16;
    static_assert((Block & (Block - 1)) == 0, "a block is a power of two");
    const WorkStop* stop_;
    bool stopped_ = false;
};
