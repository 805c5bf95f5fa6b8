#include "study/DetectorSweep.h"

#include "study/StudySweep.h"

std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs)
{
    std::vector<SweepDetector> detectors;
    for (const std::string& name : plan.Detectors)
        detectors.push_back(SweepDetector{name, {}});
    if (detectors.empty())
        detectors.push_back(SweepDetector{});
    std::vector<SweepRow> rows = BenchNetworkRows(plan, jobs, detectors);
    // Only a sweep that names its detectors names them in its rows.
    if (plan.Detectors.empty())
        for (SweepRow& row : rows)
            row.Detector.clear();
    return rows;
}
