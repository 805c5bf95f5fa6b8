/*
 * Draws threshold curves by flagging the same judged nodes again at each threshold, from scores
 * computed once, so no network is judged anew for a threshold. RunCurveSweep checks the request,
 * installs the collector's Runner as the sweep's network step and reads the rows when the sweep
 * has ended. The Runner gathers a network's curve rows in a local list while its detectors judge,
 * then appends them to the shared list under the mutex. Networks may finish in any order, and Rows
 * puts them back in grid order.
 */
#include "study/ThresholdCurve.h"

#include "detectors/DetectorCatalogue.h"
#include "study/ChosenDetectors.h"
#include "study/DetectorSweep.h"

#include <algorithm>
#include <stdexcept>
#include <string>

bool DetectorHasCurve(const DetectorChoice& detector)
{
    const auto& catalogue = DetectorCatalogue();
    // Matched by the bare name, so a parameter makes no difference; a name the catalogue lacks
    // gives false and does not throw.
    const auto entry =
        std::find_if(catalogue.begin(), catalogue.end(), [&](const DetectorEntry& e) { return e.Name == detector.Name; });
    return entry != catalogue.end() && entry->Scored;
}

std::vector<std::string> CurvedDetectors(std::span<const DetectorChoice> detectors)
{
    std::vector<std::string> curved;
    for (const DetectorChoice& detector : detectors)
        if (DetectorHasCurve(detector))
            curved.push_back(detector.CurveName());
    // Repeats stay in: "degree:0.7" and "degree:0.9" give "degree" twice here, while CurveNames
    // keeps the first alone.
    return curved;
}

std::vector<CurveRow> CurveOfScores(const SweepRow& row, std::size_t network, const std::string& detector,
                                    std::span<const JudgedNode> labelled, std::span<const std::optional<double>> scores,
                                    std::span<const double> thresholds)
{
    std::vector<CurveRow> curve;
    curve.reserve(thresholds.size());
    for (const double threshold : thresholds) {
        CurveRow point{network, detector, threshold, row.TargetDegree, row.Degree, row.Seed, row.Side, row.Nodes, {}};
        // A fresh copy for each threshold; the labels stay and just the flags are set.
        std::vector<JudgedNode> judged(labelled.begin(), labelled.end());
        // Strictly below: a score of 0.8 is not flagged at 0.8 but is at 0.9. Scores are paired
        // with nodes by index, so there must be one entry, possibly empty, for each labelled node.
        for (std::size_t k = 0; k < judged.size(); ++k)
            judged[k].Flagged = scores[k] && *scores[k] < threshold;
        point.Counts = ScoreJudgement(judged).Counts;
        curve.push_back(std::move(point));
    }
    return curve;
}

namespace {

// The name of the curve each detector gives, by its index; empty for one
// without a score, or for a later choice of a detector whose first choice
// gives it: "degree:0.7" and "degree:0.9" cut the same scores.
std::vector<std::string> CurveNames(std::span<const DetectorChoice> detectors)
{
    std::vector<std::string> names;
    for (const DetectorChoice& detector : detectors) {
        const std::string name = DetectorHasCurve(detector) ? detector.CurveName() : std::string();
        // For "cycles", "degree:0.7", "degree:0.9" the result is empty, "degree", empty. Blanks
        // are pushed too, to keep the positions equal to the detectors' indices.
        const bool first = std::find(names.begin(), names.end(), name) == names.end();
        names.push_back(first ? name : std::string());
    }
    return names;
}

}  // namespace

// The curve names are made from the member, as the parameter is moved from by then. This relies on
// detectors_ being declared before curves_.
CurveCollector::CurveCollector(std::vector<double> thresholds, std::vector<DetectorChoice> detectors)
    : thresholds_(std::move(thresholds)), detectors_(std::move(detectors)), curves_(CurveNames(detectors_))
{
}

SweepNetworkRunner CurveCollector::Runner()
{
    return [this](const SweepPlan& plan, std::span<const SweepJob> jobs) {
        // Local to one network's run, so the callback below needs no lock.
        std::vector<CurveRow> curve;
        const auto judged = [&](const SweepJob& job, const SweepRow& row, const Judgement& judgement,
                                const ScoredJudgement& scored) {
            const std::string& name = curves_.at(job.Detector);
            if (name.empty())
                return;
            std::vector<CurveRow> own =
                CurveOfScores(row, job.Network(plan), name, scored.Judged, judgement.Scores, thresholds_);
            curve.insert(curve.end(), own.begin(), own.end());
        };
        std::vector<SweepRow> rows = RunDetectorSweepNetwork(plan, jobs, detectors_, judged);
        // Locked after the judging, so threads wait for each other during the append alone. If the
        // judging throws, none of this network's curve rows are kept.
        const std::lock_guard lock(mutex_);
        rows_.insert(rows_.end(), curve.begin(), curve.end());
        return rows;
    };
}

std::vector<CurveRow> CurveCollector::Rows() const
{
    const std::lock_guard lock(mutex_);
    std::vector<CurveRow> rows = rows_;
    // A network's rows were gathered together, in its detectors' and thresholds' order.
    std::stable_sort(rows.begin(), rows.end(), [](const CurveRow& a, const CurveRow& b) { return a.Network < b.Network; });
    return rows;
}

CurveSweep RunCurveSweep(const SweepPlan& plan, std::vector<DetectorChoice> detectors, SweepRunOptions options,
                         std::vector<double> thresholds)
{
    // These checks come before the sweep starts, so a refused request costs no network.
    if (CurvedDetectors(detectors).empty())
        throw std::invalid_argument("curve: none of the detectors has a score, so there is no threshold to sweep; "
                                    "degree, two-hop and hop-profile have one");
    if (plan.Shard.Count != 1 || !options.Done.empty())
        throw std::invalid_argument("curve: a curve is drawn from the whole sweep, not from a shard or a resumed one");
    // Jobs point at detectors by their index in the plan, so lists of different lengths would not
    // line up.
    if (detectors.size() != plan.Detectors.size())
        throw std::logic_error("curve: the sweep's plan names " + std::to_string(plan.Detectors.size()) +
                               " detectors, and " + std::to_string(detectors.size()) + " were chosen");
    // The choices are moved here, after the last check that reads them.
    CurveCollector collector(std::move(thresholds), std::move(detectors));
    options.Network = collector.Runner();
    CurveSweep sweep;
    sweep.Rows = RunSweep(plan, options);
    // Read after RunSweep has returned, when the networks' rows have been gathered.
    sweep.Curve = collector.Rows();
    return sweep;
}

CurveSweep RunCurveSweep(const SweepPlan& plan, SweepRunOptions options, std::vector<double> thresholds)
{
    return RunCurveSweep(plan, ChooseDetectors(plan.Detectors), std::move(options), std::move(thresholds));
}
