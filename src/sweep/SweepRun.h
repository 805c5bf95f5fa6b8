#pragma once

#include "score/Score.h"
#include "sweep/Calibration.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"
#include "sweep/SweepStop.h"

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <vector>

// The row of the job's calibrated network, scored; its Seconds left at 0.
SweepRow SweepRowOf(const SweepJob& job, const CalibratedNetwork& calibrated, const Score& score);

// Generates the job's network, judges it as the plan says and scores it
// against its α-boundary (T) and its border band (T+), and by border when
// the plan asks (SweepPlan::Borders). The job's detector
// must be the Run. Throws std::invalid_argument for another.
SweepRow RunSweepJob(const SweepPlan& plan, const SweepJob& job);

// Told of each network as soon as it is done, one at a time, in the order
// they finish; an exception it throws fails that network.
using SweepRowDone = std::function<void(const SweepJob& job, const SweepRow& row)>;

// Told after every network run: how many networks are done of how many
// there are to run (networks, not rows: the rows of its detectors count once).
using SweepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs one network of a plan into its row.
using SweepJobRunner = std::function<SweepRow(const SweepPlan& plan, const SweepJob& job)>;

// Runs one network of a plan into the rows of its jobs, one a detector, in
// the jobs' order: the network is generated once for all of them.
using SweepNetworkRunner = std::function<std::vector<SweepRow>(const SweepPlan& plan, std::span<const SweepJob> jobs)>;

struct SweepRunOptions {
    int Threads = 0;  // 0: as many as the machine has
    // How each network is run; RunSweepJob when empty.
    SweepJobRunner Job;
    // How each network is run when set, instead of Job: a plan with
    // detectors other than the Run needs one.
    SweepNetworkRunner Network;
    // Rows of the shard already done, by grid index: kept, not run again.
    std::map<std::size_t, SweepRow> Done;
    SweepRowDone RowDone;
    SweepProgress Progress;
    // Asked before each network starts; none: the sweep runs to its end.
    const SweepStop* Stop = nullptr;
};

// Runs the jobs of the plan's shard that are not done, one network a thread
// at a time (with all its jobs not done), and returns the shard's rows in
// grid order. Every field but
// Seconds is the same whatever the thread count. Once a network has failed
// no other one starts; the failure thrown is that of the earliest network in
// grid order among those that failed, whatever the timing. Once options.Stop
// is requested no network starts either, and when that left some not done
// (and none failed) it throws SweepStopped once the running ones are done.
std::vector<SweepRow> RunSweep(const SweepPlan& plan, const SweepRunOptions& options);
