#pragma once

#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"

#include <cstddef>
#include <functional>
#include <vector>

// Generates the job's network, judges it as the plan says and scores it
// against its α-boundary (T) and its border band (T+).
SweepRow RunSweepJob(const SweepPlan& plan, const SweepJob& job);

// Told after every network: how many are done of how many.
using SweepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs the jobs of the plan's shard on `threads` threads (0: as many as the
// machine has), one network a thread at a time, and returns their rows in
// grid order. Every field but Seconds is the same whatever the thread count.
std::vector<SweepRow> RunSweep(const SweepPlan& plan, int threads, const SweepProgress& progress = {});
