/*
 * Generates sweep networks, has detectors judge them and scores the verdicts against the field's
 * truth, one row a judgement. RunStudySweep takes the job-by-job path: a detector with Flags gets
 * a network generated for each job, and without Flags the work stays with the plain sweep.
 * RunBenchSweep takes the network-by-network path: it settles the detectors' choices first, then
 * BenchNetworkRows opens one network and passes it to each job's detector through JudgedBy. There
 * a SharedLabels object lives as long as the network and carries the truth's labels from one
 * detector to the next.
 */
#include "study/StudySweep.h"

#include "detectors/DetectorCatalogue.h"
#include "study/DetectorJudgement.h"
#include "study/Judgement.h"
#include "study/JudgementScore.h"
#include "sweep/Calibration.h"

#include "truth/FieldBorders.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <chrono>
#include <numeric>

namespace {

// The ids the plan judges: 0 up to its centres, or every node.
std::vector<int> PlanIds(const SweepPlan& plan, int nodes)
{
    // The smaller of the two counts bounds the ids, so a plan of 500 centres on 300 nodes judges 0
    // to 299 and no id runs past the network.
    std::vector<int> ids(static_cast<std::size_t>(std::min(plan.Centres, nodes)));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

}  // namespace

SweepRow RunStudySweepJob(const SweepPlan& plan, const SweepJob& job, const SweepDetector& detector)
{
    // Flags alone decides here: a detector carrying just a Choice also goes to RunSweepJob, which
    // is given neither its name nor its choice.
    if (!detector.Flags)
        return RunSweepJob(plan, job);
    // Started before the calibration, so the row's seconds cover generating and opening the
    // network as well as judging and scoring it.
    const auto start = std::chrono::steady_clock::now();
    CalibratedNetwork calibrated = CalibratePlanNetwork(plan, job.TargetDegree, job.Seed);
    NetworkOptions options;
    options.Range = plan.Range;
    // The network must be opened with the links the calibration settled on; under another model
    // its degree would no longer be the one calibrated for the job.
    options.Links = calibrated.Links;
    const auto network = std::make_shared<const StudyNetwork>(
        StudyNetwork::FromPositions(calibrated.Network.Nodes, options, detector.Name));
    const std::vector<int> ids = PlanIds(plan, network->Nodes());
    const std::vector<int> flagged = detector.Flags(network, ids);
    const Judgement judgement = JudgementOfFlags(*network, ids, flagged);
    const ScoredJudgement scored = ScoreAgainstTruth(*network, judgement, TruthSource{plan.Range, calibrated.Truth},
                                                     plan.Borders ? ByBorder::Yes : ByBorder::No);
    SweepRow row = SweepRowOf(job, calibrated, scored.Result);
    if (scored.Borders)
        row.Borders = SummaryOf(*scored.Borders);
    row.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return row;
}

std::vector<SweepRow> RunStudySweep(const SweepPlan& plan, SweepRunOptions options, const SweepDetector& detector)
{
    // The lambda holds the detector by reference, which is enough because the sweep runs inside
    // this call; options is this function's own copy.
    if (detector.Flags)
        options.Job = [&detector](const SweepPlan& p, const SweepJob& job) { return RunStudySweepJob(p, job, detector); };
    return RunSweep(plan, options);
}

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Judgement JudgedBy(const SweepDetector& detector, const std::shared_ptr<StudyNetwork>& network, const SweepPlan& plan)
{
    // Flags win over a Choice when both are set.
    if (detector.Flags) {
        const std::vector<int> ids = PlanIds(plan, network->Nodes());
        return JudgementOfFlags(*network, ids, detector.Flags(network, ids));
    }
    // RunBenchSweep fills in missing choices beforehand, so this meets callers that hand
    // BenchNetworkRows their own detectors.
    if (!detector.Choice)
        throw std::logic_error("the sweep's detector " + detector.Name + " was not chosen before its networks");
    JudgeOptions judge;
    judge.Centres = plan.Centres;
    judge.Marks = plan.Marks;
    judge.KeepMemo = false;  // a sweep scores the verdicts and prints no memo
    return Judge(*network, *detector.Choice, judge);
}

// The truth of one network's judged nodes, labelled once for all the
// detectors that judge the same ids: the α-boundary test is most of a
// scoring's cost, and the labels do not depend on who flags. So it is with
// the nearest border of each, for a score by border.
class SharedLabels {
public:
    SharedLabels(const StudyNetwork& network, TruthSource truth, ByBorder byBorder)
        : network_(network), truth_(std::move(truth))
    {
        // Read from the member, because the parameter has already been moved from.
        if (byBorder == ByBorder::Yes)
            borders_.emplace(truth_.Field.value());
    }

    ScoredJudgement Score(const Judgement& judgement)
    {
        // The first call finds no labels and makes them. After that a change of ids relabels and
        // replaces what was kept: after 0 to 99, a judgement of 0 to 49 is labelled anew, and a
        // next one of 0 to 49 reuses those labels. A judgement of no nodes leaves the labels
        // empty, so the following call labels again.
        if (labels_.empty() || !SameIds(judgement)) {
            ScoredJudgement scored = ScoreAgainstTruth(network_, judgement, truth_);
            labels_ = scored.Judged;
            // Replaced together with the labels, since entry k of one belongs to entry k of the
            // other.
            if (borders_)
                nearest_ = NearestOfTruthPlus(*borders_, network_.Positions(), labels_);
            AddBorders(scored);
            return scored;
        }
        ScoredJudgement scored;
        scored.Judged = labels_;
        // The copied labels still hold the flags of the detector that made them, so each one is
        // overwritten. Pairing by index is right because SameIds compared the ids in order.
        for (std::size_t k = 0; k < scored.Judged.size(); ++k)
            scored.Judged[k].Flagged = judgement.Verdicts[k].Boundary;
        scored.Result = ScoreJudgement(scored.Judged);
        AddBorders(scored);
        return scored;
    }

private:
    void AddBorders(ScoredJudgement& scored) const
    {
        if (borders_)
            scored.Borders = ScoreBorders(network_.State(), network_.Positions(), scored.Judged, borders_->Borders(), nearest_);
    }

    bool SameIds(const Judgement& judgement) const
    {
        // The sizes are compared first so that std::equal cannot read past the verdicts. The same
        // ids in another order count as different.
        return judgement.Verdicts.size() == labels_.size() &&
               std::equal(labels_.begin(), labels_.end(), judgement.Verdicts.begin(),
                          [](const JudgedNode& node, const CentreVerdict& verdict) { return node.Id == verdict.Id; });
    }

    // Held by reference: the network must outlive this object, as it does in BenchNetworkRows.
    const StudyNetwork& network_;
    TruthSource truth_;
    std::vector<JudgedNode> labels_;
    std::optional<FieldBorders> borders_;
    std::vector<int> nearest_;  // of labels_, with borders_
};

}  // namespace

std::vector<SweepRow> BenchNetworkRows(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                       const std::vector<SweepDetector>& detectors, const BenchJudged& judged)
{
    // The first job is read below, which needs at least one.
    if (jobs.empty())
        return {};
    const Clock::time_point opening = Clock::now();
    // The first job's degree and seed stand for the whole span, so the jobs passed in must differ
    // in their detector and not in their network.
    const CalibratedNetwork calibrated =
        CalibratePlanNetwork(plan, jobs.front().TargetDegree, jobs.front().Seed);
    NetworkOptions options;
    options.Range = plan.Range;
    options.Links = calibrated.Links;
    const auto network =
        std::make_shared<StudyNetwork>(StudyNetwork::FromPositions(calibrated.Network.Nodes, options, "sweep network"));
    const double openSeconds = SecondsSince(opening);
    SharedLabels labels(*network, TruthSource{plan.Range, calibrated.Truth}, plan.Borders ? ByBorder::Yes : ByBorder::No);
    std::vector<SweepRow> rows;
    for (const SweepJob& job : jobs) {
        const Clock::time_point start = Clock::now();
        const SweepDetector& detector = detectors.at(job.Detector);
        const Judgement judgement = JudgedBy(detector, network, plan);
        const ScoredJudgement scored = labels.Score(judgement);
        SweepRow row = SweepRowOf(job, calibrated, scored.Result);
        if (scored.Borders)
            row.Borders = SummaryOf(*scored.Borders);
        row.Detector = detector.Name;
        // The opening is charged to every row: with 2 s of opening and 0.5 s of judging and
        // scoring, a row says 2.5 s. Adding up a network's rows therefore counts its opening once
        // per detector.
        row.Seconds = openSeconds + SecondsSince(start);
        // Called after the seconds are taken, and before the row is moved into the result.
        if (judged)
            judged(job, row, judgement, scored);
        rows.push_back(std::move(row));
    }
    return rows;
}

SweepDetector ChosenSweepDetector(DetectorChoice choice)
{
    SweepDetector detector;
    // The name is copied before the choice is moved away on the next line.
    detector.Name = choice.Text;
    detector.Choice = std::move(choice);
    return detector;
}

std::vector<SweepRow> RunBenchSweep(SweepPlan plan, SweepRunOptions options, const std::vector<SweepDetector>& detectors)
{
    if (detectors.empty())
        throw std::invalid_argument("detectors: at least one detector is needed");
    // A copy, so that choices can be filled in while the caller's detectors stay as they were.
    std::vector<SweepDetector> chosen = detectors;
    // Rebuilt from the detectors given, whatever the plan named, so that a job's Detector index
    // points at the same place in both lists.
    plan.Detectors.clear();
    for (SweepDetector& detector : chosen) {
        if (!detector.Flags && !detector.Choice)
            detector.Choice = ParseDetectorChoice(detector.Name);
        plan.Detectors.push_back(detector.Name);
    }
    // Refers to the local list, which lives until RunSweep below has returned.
    options.Network = [&chosen](const SweepPlan& p, std::span<const SweepJob> jobs) {
        return BenchNetworkRows(p, jobs, chosen);
    };
    return RunSweep(plan, options);
}
