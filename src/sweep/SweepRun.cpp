#include "sweep/SweepRun.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "score/BorderScore.h"
#include "score/JudgedTruth.h"
#include "sweep/Calibration.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#ifdef _OPENMP
#include <omp.h>
#endif

SweepRow SweepRowOf(const SweepJob& job, const CalibratedNetwork& calibrated, const Score& score)
{
    SweepRow row;
    row.TargetDegree = job.TargetDegree;
    row.Degree = calibrated.Degree;
    row.Seed = job.Seed;
    row.Links = SweepLinksText(calibrated.Links);
    row.Side = calibrated.Truth.Width;
    row.Nodes = static_cast<int>(calibrated.Network.Nodes.size());
    row.Counts = score.Counts;
    row.Precision = score.Precision().Value();
    row.Recall = score.Recall().Value();
    row.F1 = score.F1();
    return row;
}

SweepRow RunSweepJob(const SweepPlan& plan, const SweepJob& job)
{
    const std::string detector = plan.Detectors.empty() ? std::string() : plan.Detectors.at(job.Detector);
    if (!detector.empty() && detector != "cycles")
        throw std::invalid_argument("the sweep's own jobs judge with the Run (cycles), not with " + detector);
    const auto start = std::chrono::steady_clock::now();
    const CalibratedNetwork calibrated =
        CalibratePlanNetwork(plan, job.TargetDegree, job.Seed);
    NetworkState network;
    QuietDisplay display;
    LoadNodes(network, calibrated.Network.Nodes, display);
    network.CommRange = plan.Range;
    DiscoverNeighbours(network, display, calibrated.Links);
    const std::vector<CentreVerdict> verdicts =
        DetectBoundaries(network, display, RunOptions{plan.Centres, false, plan.Marks});
    const TruthSource truth{plan.Range, calibrated.Truth};
    const std::vector<NodePosition> positions = NodePositions(network);
    const std::vector<JudgedNode> judged = LabelJudgedNodes(network, positions, verdicts, truth);
    SweepRow row = SweepRowOf(job, calibrated, ScoreJudgement(judged));
    if (plan.Borders)
        row.Borders = SummaryOf(ScoreBorders(network, positions, judged, calibrated.Truth));
    row.Detector = detector;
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

// The jobs left, in runs of one network each.
std::vector<std::span<const SweepJob>> ByNetwork(const SweepPlan& plan, const std::vector<SweepJob>& left)
{
    std::vector<std::span<const SweepJob>> networks;
    std::size_t start = 0;
    for (std::size_t k = 1; k <= left.size(); ++k) {
        if (k == left.size() || left[k].Network(plan) != left[start].Network(plan)) {
            networks.emplace_back(left.data() + start, k - start);
            start = k;
        }
    }
    return networks;
}

std::vector<SweepRow> RowsOfNetwork(const SweepPlan& plan, std::span<const SweepJob> network, const SweepRunOptions& options)
{
    if (options.Network) {
        std::vector<SweepRow> rows = options.Network(plan, network);
        if (rows.size() != network.size())
            throw std::logic_error("a network of the sweep gave " + std::to_string(rows.size()) + " rows for " +
                                   std::to_string(network.size()) + " jobs");
        return rows;
    }
    std::vector<SweepRow> rows;
    for (const SweepJob& job : network)
        rows.push_back(options.Job ? options.Job(plan, job) : RunSweepJob(plan, job));
    return rows;
}

}  // namespace

std::vector<SweepRow> RunSweep(const SweepPlan& plan, const SweepRunOptions& options)
{
    const std::vector<SweepJob> jobs = SweepJobs(plan);
    const std::vector<SweepJob> left = JobsToRun(jobs, options.Done);
    const std::vector<std::span<const SweepJob>> networks = ByNetwork(plan, left);
    std::map<std::size_t, SweepRow> rows = options.Done;
#ifdef _OPENMP
    // No more threads than networks.
    const int wanted = options.Threads > 0 ? options.Threads : omp_get_max_threads();
    const int team = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(wanted), networks.size())));
#endif
    std::mutex told;
    std::size_t done = 0;
    // An exception must not leave an OpenMP region: the failures are kept and the earliest thrown after it.
    EarliestFailure failure;
    const auto count = static_cast<std::int64_t>(networks.size());
    // Once a network has failed, none after it starts. One before it still
    // runs (its thread may have been slow to begin), and may fail first in
    // grid order: so the earliest failure is the same on every run.
    std::atomic<std::int64_t> firstFailed{count};
    std::atomic<bool> skipped{false};
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
    for (std::int64_t k = 0; k < count; ++k) {
        if (k > firstFailed.load())
            continue;
        if (options.Stop != nullptr && options.Stop->Requested()) {
            skipped.store(true);
            continue;
        }
        const std::span<const SweepJob> network = networks[static_cast<std::size_t>(k)];
        const auto fail = [&] {
            failure.Keep(network.front().Index, std::current_exception());
            if (k < firstFailed.load())
                firstFailed.store(k);
        };
        std::vector<SweepRow> made;
        try {
            made = RowsOfNetwork(plan, network, options);
        } catch (...) {
            const std::lock_guard lock(told);
            fail();
            continue;
        }
        // A failure in telling a row is kept before the lock is let go, so
        // that no thread waiting to tell its own starts a network after it.
        const std::lock_guard lock(told);
        try {
            for (std::size_t j = 0; j < network.size(); ++j) {
                if (options.RowDone)
                    options.RowDone(network[j], made[j]);
                rows.emplace(network[j].Index, std::move(made[j]));
            }
            ++done;
            if (options.Progress)
                options.Progress(done, networks.size());
        } catch (...) {
            fail();
        }
    }
    if (failure)
        failure.Throw();
    if (skipped.load())
        throw SweepStopped();
    return InGridOrder(jobs, std::move(rows));
}
