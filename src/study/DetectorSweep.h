#pragma once

#include "study/StudySweep.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"

#include <span>
#include <vector>

// The rows of one network of a sweep that names its detectors: the network
// generated and opened once, then judged by each job's detector (the Run or
// a baseline) and scored against its α-boundary (T) and border band (T+).
// A row's seconds are the network's generation and opening plus its own
// judgement and scoring. Throws DetectorChoiceError for a detector the
// catalogue does not know.
std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs);

// The same, telling `judged` of each judgement, scored.
std::vector<SweepRow> RunDetectorSweepNetworkTelling(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                                     const BenchJudged& judged);
