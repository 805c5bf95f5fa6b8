/*
 * Judges one network with the detectors chosen for a sweep. The choices become bench detectors in
 * the plan's order, and BenchNetworkRows turns them and the jobs into rows. The runner binds one
 * list of choices to that same path.
 */
#include "study/DetectorSweep.h"

#include <memory>
#include <stdexcept>
#include <string>

std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                              std::span<const DetectorChoice> detectors, const BenchJudged& judged)
{
    if (detectors.size() != plan.Detectors.size())
        throw std::logic_error("the sweep's plan names " + std::to_string(plan.Detectors.size()) +
                               " detectors, and " + std::to_string(detectors.size()) + " were chosen");
    std::vector<SweepDetector> bench;
    for (std::size_t k = 0; k < detectors.size(); ++k) {
        SweepDetector detector = ChosenSweepDetector(detectors[k]);
        // Names are matched by position, so the choices must stand in the plan's order.
        detector.Name = plan.Detectors[k];
        bench.push_back(std::move(detector));
    }
    if (bench.empty())
        bench.push_back(ChosenSweepDetector(ParseDetectorChoice(RunDetectorName)));
    std::vector<SweepRow> rows = BenchNetworkRows(plan, jobs, bench, judged);
    // Only a sweep that names its detectors names them in its rows.
    if (plan.Detectors.empty())
        for (SweepRow& row : rows)
            row.Detector.clear();
    return rows;
}

SweepNetworkRunner DetectorSweepRunner(std::vector<DetectorChoice> detectors)
{
    // Copies of the runner share this one unchanging list, which lives as long as the last of
    // them.
    auto chosen = std::make_shared<const std::vector<DetectorChoice>>(std::move(detectors));
    return [chosen](const SweepPlan& plan, std::span<const SweepJob> jobs) {
        return RunDetectorSweepNetwork(plan, jobs, *chosen);
    };
}
