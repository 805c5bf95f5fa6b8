#include "study/DetectorSweep.h"

#include "study/DetectorJudgement.h"
#include "study/JudgementScore.h"
#include "sweep/Calibration.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs)
{
    if (jobs.empty())
        return {};
    const Clock::time_point opening = Clock::now();
    const CalibratedNetwork calibrated =
        CalibrateNetwork(jobs.front().TargetDegree, jobs.front().Seed, plan.Nodes, plan.Holes, plan.Range);
    NetworkOptions options;
    options.Range = plan.Range;
    StudyNetwork network = StudyNetwork::FromPositions(calibrated.Network.Nodes, options, "sweep network");
    const double openSeconds = SecondsSince(opening);
    const TruthSource truth{plan.Range, calibrated.Truth};
    JudgeOptions judge;
    judge.Centres = plan.Centres;
    judge.Marks = plan.Marks;
    std::vector<SweepRow> rows;
    for (const SweepJob& job : jobs) {
        const Clock::time_point start = Clock::now();
        const std::string& name = plan.Detectors.empty() ? std::string(RunDetectorName) : plan.Detectors.at(job.Detector);
        const Judgement judgement = Judge(network, ParseDetectorChoice(name), judge);
        SweepRow row = RowOf(job, calibrated, ScoreAgainstTruth(network, judgement, truth).Result);
        row.Detector = plan.Detectors.empty() ? std::string() : name;
        row.Seconds = openSeconds + SecondsSince(start);
        rows.push_back(std::move(row));
    }
    return rows;
}
