#pragma once

#include "detectors/DetectorCatalogue.h"
#include "study/JudgementScore.h"
#include "study/StudyNetwork.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"
#include "sweep/SweepRun.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A detector other than the Run, put on the sweep's bench: given each
// network and the ids the plan judges, it returns the ids it flags, which
// are scored exactly as the Run's verdicts are.
using FlagDetector = std::function<std::vector<int>(const std::shared_ptr<const StudyNetwork>& network, std::span<const int> ids)>;

struct SweepDetector {
    // The name the rows give the detector; without Flags or Choice, the
    // built-in detector it names as NAME[:PARAMETER].
    std::string Name = "cycles";
    FlagDetector Flags;  // empty: a built-in detector (the Run for "cycles")
    // The built-in detector as chosen, its model read: made from Name when
    // a sweep starts, unless given, and the same for every network.
    std::optional<DetectorChoice> Choice;
};

// A built-in detector, chosen already: named by its choice's Text.
SweepDetector ChosenSweepDetector(DetectorChoice choice);

// Generates the job's network, judges it with the detector and scores it
// against its α-boundary (T) and its border band (T+), and by border when
// the plan asks. What the detector
// throws, and a flag that is no judged id, fail the job.
SweepRow RunStudySweepJob(const SweepPlan& plan, const SweepJob& job, const SweepDetector& detector = {});

// RunSweep with the detector's jobs. Without a detector's flags the rows
// are those of the Run.
std::vector<SweepRow> RunStudySweep(const SweepPlan& plan, SweepRunOptions options, const SweepDetector& detector = {});

// Told of each detector's judgement of a bench network, scored, once its row is made.
using BenchJudged = std::function<void(const SweepJob& job, const SweepRow& row, const Judgement& judgement,
                                       const ScoredJudgement& scored)>;

// The rows of one network's jobs: generated and opened once, then judged
// by each job's detector (`detectors` by the jobs' Detector index, each
// built-in one with its Choice made: std::logic_error otherwise), each row
// naming it. A row's seconds are the opening and its own judging and
// scoring; the truth's labels of the judged nodes are made by the first
// detector's scoring and reused by the next ones that judge the same ids,
// so the first row holds their cost (and so are the nearest borders of a
// score by border). What `judged` does is counted in none.
std::vector<SweepRow> BenchNetworkRows(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                       const std::vector<SweepDetector>& detectors, const BenchJudged& judged = {});

// A sweep of several detectors on the same bench: each network generated
// once and judged by every detector in turn, built-in or given, all scored
// on the same truth. The rows come in grid order, a network's rows in the
// detectors' order, each naming its detector. A built-in detector not yet
// chosen is chosen once, before any network (a model file read then and
// not again). Throws DetectorChoiceError (a std::invalid_argument) for a
// built-in name the catalogue does not know, before any network.
std::vector<SweepRow> RunBenchSweep(SweepPlan plan, SweepRunOptions options, const std::vector<SweepDetector>& detectors);
