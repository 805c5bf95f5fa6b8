#include "sweep/SweepRun.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "score/JudgedTruth.h"
#include "sweep/Calibration.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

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

namespace {

// The failure of the earliest network in grid order, whichever thread met it first.
class EarliestFailure {
public:
    void Keep(std::size_t index, std::exception_ptr failure)
    {
        if (!failure_ || index < index_) {
            index_ = index;
            failure_ = std::move(failure);
        }
    }
    explicit operator bool() const { return static_cast<bool>(failure_); }
    [[noreturn]] void Throw() const { std::rethrow_exception(failure_); }

private:
    std::size_t index_ = 0;
    std::exception_ptr failure_;
};

std::vector<SweepJob> JobsToRun(const std::vector<SweepJob>& jobs, const std::map<std::size_t, SweepRow>& done)
{
    std::vector<SweepJob> left;
    for (const SweepJob& job : jobs)
        if (!done.contains(job.Index))
            left.push_back(job);
    return left;
}

std::vector<SweepRow> InGridOrder(const std::vector<SweepJob>& jobs, std::map<std::size_t, SweepRow> rows)
{
    std::vector<SweepRow> table;
    table.reserve(jobs.size());
    for (const SweepJob& job : jobs)
        table.push_back(std::move(rows.at(job.Index)));
    return table;
}

}  // namespace

std::vector<SweepRow> RunSweep(const SweepPlan& plan, const SweepRunOptions& options)
{
    const std::vector<SweepJob> jobs = SweepJobs(plan);
    const std::vector<SweepJob> left = JobsToRun(jobs, options.Done);
    std::map<std::size_t, SweepRow> rows = options.Done;
#ifdef _OPENMP
    // No more threads than networks.
    const int wanted = options.Threads > 0 ? options.Threads : omp_get_max_threads();
    const int team = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(wanted), left.size())));
#endif
    std::mutex told;
    std::size_t done = 0;
    // An exception must not leave an OpenMP region: the failures are kept and the earliest thrown after it.
    EarliestFailure failure;
    const auto count = static_cast<std::int64_t>(left.size());
    // Once a network has failed, none after it starts. One before it still
    // runs (its thread may have been slow to begin), and may fail first in
    // grid order: so the earliest failure is the same on every run.
    std::atomic<std::int64_t> firstFailed{count};
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
    for (std::int64_t k = 0; k < count; ++k) {
        if (k > firstFailed.load())
            continue;
        const SweepJob& job = left[static_cast<std::size_t>(k)];
        try {
            SweepRow row = options.Job ? options.Job(plan, job) : RunSweepJob(plan, job);
            const std::lock_guard lock(told);
            if (options.RowDone)
                options.RowDone(job, row);
            rows.emplace(job.Index, std::move(row));
            ++done;
            if (options.Progress)
                options.Progress(done, left.size());
        } catch (...) {
            const std::lock_guard lock(told);
            failure.Keep(job.Index, std::current_exception());
            if (k < firstFailed.load())
                firstFailed.store(k);
        }
    }
    if (failure)
        failure.Throw();
    return InGridOrder(jobs, std::move(rows));
}
