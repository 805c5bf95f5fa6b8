#include "study/StudySweep.h"

#include "study/Judgement.h"
#include "study/JudgementScore.h"
#include "sweep/Calibration.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace {

// The ids the plan judges: 0 up to its centres, or every node.
std::vector<int> PlanIds(const SweepPlan& plan, int nodes)
{
    std::vector<int> ids(static_cast<std::size_t>(std::min(plan.Centres, nodes)));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

SweepRow RowOf(const SweepJob& job, const CalibratedNetwork& calibrated, const Score& score)
{
    SweepRow row;
    row.TargetDegree = job.TargetDegree;
    row.Degree = calibrated.Degree;
    row.Seed = job.Seed;
    row.Side = calibrated.Truth.Width;
    row.Nodes = static_cast<int>(calibrated.Network.Nodes.size());
    row.Counts = score.Counts;
    row.Precision = score.Precision().Value();
    row.Recall = score.Recall().Value();
    row.F1 = score.F1();
    return row;
}

}  // namespace

SweepRow RunStudySweepJob(const SweepPlan& plan, const SweepJob& job, const SweepDetector& detector)
{
    if (!detector.Flags)
        return RunSweepJob(plan, job);
    const auto start = std::chrono::steady_clock::now();
    CalibratedNetwork calibrated = CalibrateNetwork(job.TargetDegree, job.Seed, plan.Nodes, plan.Holes, plan.Range);
    NetworkOptions options;
    options.Range = plan.Range;
    const auto network = std::make_shared<const StudyNetwork>(
        StudyNetwork::FromPositions(calibrated.Network.Nodes, options, detector.Name));
    const std::vector<int> ids = PlanIds(plan, network->Nodes());
    const std::vector<int> flagged = detector.Flags(network, ids);
    const Judgement judgement = JudgementOfFlags(*network, ids, flagged);
    const ScoredJudgement scored = ScoreAgainstTruth(*network, judgement, TruthSource{plan.Range, calibrated.Truth});
    SweepRow row = RowOf(job, calibrated, scored.Result);
    row.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return row;
}

std::vector<SweepRow> RunStudySweep(const SweepPlan& plan, SweepRunOptions options, const SweepDetector& detector)
{
    if (detector.Flags)
        options.Job = [&detector](const SweepPlan& p, const SweepJob& job) { return RunStudySweepJob(p, job, detector); };
    return RunSweep(plan, options);
}
