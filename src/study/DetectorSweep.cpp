/*
 * Turns the detector names of a sweep plan into SweepDetector entries and gets the rows of the
 * network from a single BenchNetworkRows call.
 */
#include "study/DetectorSweep.h"

std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs)
{
    return RunDetectorSweepNetworkTelling(plan, jobs, {});
}

std::vector<SweepRow> RunDetectorSweepNetworkTelling(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                                     const BenchJudged& judged)
{
    std::vector<SweepDetector> detectors;
    for (const std::string& name : plan.Detectors)
        detectors.push_back(SweepDetector{name, {}});
    // A plan without detector names still needs one entry to judge with; any name it leaves in the
    // rows is cleared below.
    if (detectors.empty())
        detectors.push_back(SweepDetector{});
    std::vector<SweepRow> rows = BenchNetworkRows(plan, jobs, detectors, judged);
    // Only a sweep that names its detectors names them in its rows.
    if (plan.Detectors.empty())
        for (SweepRow& row : rows)
            row.Detector.clear();
    return rows;
}
