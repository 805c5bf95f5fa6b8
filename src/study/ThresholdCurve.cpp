#include "study/ThresholdCurve.h"

#include "detectors/DetectorCatalogue.h"
#include "study/DetectorSweep.h"

#include <algorithm>
#include <stdexcept>

bool DetectorHasCurve(std::string_view detector)
{
    const DetectorChoice choice = ParseDetectorChoice(detector);
    const auto& catalogue = DetectorCatalogue();
    const auto entry =
        std::find_if(catalogue.begin(), catalogue.end(), [&](const DetectorEntry& e) { return e.Name == choice.Name; });
    return entry != catalogue.end() && entry->Scored;
}

std::vector<std::string> CurvedDetectors(const std::vector<std::string>& detectors)
{
    std::vector<std::string> curved;
    for (const std::string& detector : detectors)
        if (DetectorHasCurve(detector))
            curved.push_back(ParseDetectorChoice(detector).CurveName());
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
        std::vector<JudgedNode> judged(labelled.begin(), labelled.end());
        for (std::size_t k = 0; k < judged.size(); ++k)
            judged[k].Flagged = scores[k] && *scores[k] < threshold;
        point.Counts = ScoreJudgement(judged).Counts;
        curve.push_back(std::move(point));
    }
    return curve;
}

namespace {

// Whether no detector before this one has its curve's name: "degree:0.7"
// and "degree:0.9" cut the same scores, so only the first gives a curve.
bool FirstOfItsName(const std::vector<std::string>& detectors, std::size_t index)
{
    const std::string name = ParseDetectorChoice(detectors.at(index)).CurveName();
    for (std::size_t k = 0; k < index; ++k)
        if (ParseDetectorChoice(detectors[k]).CurveName() == name)
            return false;
    return true;
}

}  // namespace

SweepNetworkRunner CurveCollector::Runner()
{
    return [this](const SweepPlan& plan, std::span<const SweepJob> jobs) {
        std::vector<CurveRow> curve;
        const auto judged = [&](const SweepJob& job, const SweepRow& row, const Judgement& judgement,
                                const ScoredJudgement& scored) {
            const std::string& name = plan.Detectors.at(job.Detector);
            if (!DetectorHasCurve(name) || !FirstOfItsName(plan.Detectors, job.Detector))
                return;
            std::vector<CurveRow> own = CurveOfScores(row, job.Network(plan), ParseDetectorChoice(name).CurveName(),
                                                      scored.Judged, judgement.Scores, thresholds_);
            curve.insert(curve.end(), own.begin(), own.end());
        };
        std::vector<SweepRow> rows = RunDetectorSweepNetworkTelling(plan, jobs, judged);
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

CurveSweep RunCurveSweep(const SweepPlan& plan, SweepRunOptions options, std::vector<double> thresholds)
{
    if (CurvedDetectors(plan.Detectors).empty())
        throw std::invalid_argument("curve: none of the detectors has a score, so there is no threshold to sweep; "
                                    "degree, two-hop and hop-profile have one");
    if (plan.Shard.Count != 1 || !options.Done.empty())
        throw std::invalid_argument("curve: a curve is drawn from the whole sweep, not from a shard or a resumed one");
    CurveCollector collector(std::move(thresholds));
    options.Network = collector.Runner();
    CurveSweep sweep;
    sweep.Rows = RunSweep(plan, options);
    sweep.Curve = collector.Rows();
    return sweep;
}

