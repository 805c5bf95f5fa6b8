#pragma once

#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

// Generates the job's network, judges it as the plan says and scores it
// against its α-boundary (T) and its border band (T+).
SweepRow RunSweepJob(const SweepPlan& plan, const SweepJob& job);

// Told of each network as soon as it is done, one at a time, in the order
// they finish; an exception it throws fails that network.
using SweepRowDone = std::function<void(const SweepJob& job, const SweepRow& row)>;

// Told after every network run: how many are done of how many there are to run.
using SweepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs one network of a plan into its row.
using SweepJobRunner = std::function<SweepRow(const SweepPlan& plan, const SweepJob& job)>;

struct SweepRunOptions {
    int Threads = 0;  // 0: as many as the machine has
    // How each network is run; RunSweepJob when empty.
    SweepJobRunner Job;
    // Rows of the shard already done, by grid index: kept, not run again.
    std::map<std::size_t, SweepRow> Done;
    SweepRowDone RowDone;
    SweepProgress Progress;
};

// Runs the jobs of the plan's shard that are not done, one network a thread
// at a time, and returns the shard's rows in grid order. Every field but
// Seconds is the same whatever the thread count. Once a network has failed
// no other one starts; the failure thrown is that of the earliest network in
// grid order among those that failed, whatever the timing.
std::vector<SweepRow> RunSweep(const SweepPlan& plan, const SweepRunOptions& options);
