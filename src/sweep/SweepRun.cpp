#include "sweep/SweepRun.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "score/JudgedTruth.h"
#include "sweep/Calibration.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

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

SweepRow RunSweepJob(const SweepPlan& plan, const SweepJob& job)
{
    const auto start = std::chrono::steady_clock::now();
    const CalibratedNetwork calibrated = CalibrateNetwork(job.TargetDegree, job.Seed, plan.Nodes, plan.Holes, plan.Range);
    NetworkState network;
    QuietDisplay display;
    LoadNodes(network, calibrated.Network.Nodes, display);
    network.CommRange = plan.Range;
    DiscoverNeighbours(network, display);
    const std::vector<CentreVerdict> verdicts =
        DetectBoundaries(network, display, RunOptions{plan.Centres, false, plan.Marks});
    const TruthSource truth{plan.Range, calibrated.Truth};
    const Score score = ScoreJudgement(LabelJudgedNodes(network, verdicts, truth));
    SweepRow row = RowOf(job, calibrated, score);
    row.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return row;
}

std::vector<SweepRow> RunSweep(const SweepPlan& plan, int threads, const SweepProgress& progress)
{
    const std::vector<SweepJob> jobs = SweepJobs(plan);
    std::vector<SweepRow> rows(jobs.size());
#ifdef _OPENMP
    // No more threads than networks.
    const int wanted = threads > 0 ? threads : omp_get_max_threads();
    const int team = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(wanted), jobs.size())));
#else
    (void)threads;
#endif
    std::mutex told;
    std::size_t done = 0;
    // An exception must not leave an OpenMP region: the first is kept and thrown after it.
    std::exception_ptr failure;
    const auto count = static_cast<std::int64_t>(jobs.size());
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
    for (std::int64_t k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        try {
            rows[at] = RunSweepJob(plan, jobs[at]);
        } catch (...) {
            const std::lock_guard lock(told);
            if (!failure)
                failure = std::current_exception();
        }
        const std::lock_guard lock(told);
        ++done;
        if (progress)
            progress(done, jobs.size());
    }
    if (failure)
        std::rethrow_exception(failure);
    return rows;
}
