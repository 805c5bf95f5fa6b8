/*
 * Runs the jobs of a sweep's shard and gives back their rows in grid order. RunSweep leaves out
 * the jobs already done, groups the rest by network and hands each group to RunGridInOrder, whose
 * work function calls RowsOfNetwork. That uses the caller's runner, or RunSweepJob, which
 * generates, judges and scores one network. New and kept rows meet in a map keyed by grid index,
 * from which the table is built.
 */
#include "sweep/SweepRun.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "score/BorderScore.h"
#include "score/JudgedTruth.h"
#include "sweep/Calibration.h"
#include "sweep/GridRun.h"

#include <chrono>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

// Leaves Detector, Borders and Seconds for the caller to fill in.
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
    // Refused before any work is done. An empty name stands for a sweep without a detector list
    // and passes.
    if (!detector.empty() && detector != "cycles")
        throw std::invalid_argument("the sweep's own jobs judge with the Run (cycles), not with " + detector);
    const auto start = std::chrono::steady_clock::now();
    const CalibratedNetwork calibrated =
        CalibratePlanNetwork(plan, job.TargetDegree, job.Seed);
    NetworkState network;
    QuietDisplay display;
    LoadNodes(network, calibrated.Network.Nodes, display);
    // DiscoverNeighbours is given no range of its own, so it has to be set on the network before
    // that call.
    network.CommRange = plan.Range;
    DiscoverNeighbours(network, display, calibrated.Links);
    const std::vector<CentreVerdict> verdicts =
        DetectBoundaries(network, display, RunOptions{plan.Centres, false, plan.Marks});
    const TruthSource truth{plan.Range, calibrated.Truth};
    const std::vector<NodePosition> positions = NodePositions(network);
    const std::vector<JudgedNode> judged = LabelJudgedNodes(network, positions, verdicts, truth);
    SweepRow row = SweepRowOf(job, calibrated, ScoreJudgement(judged));
    // Scores the same judged nodes as the counts above, so both describe one judgement.
    if (plan.Borders)
        row.Borders = SummaryOf(ScoreBorders(network, positions, judged, calibrated.Truth));
    row.Detector = detector;
    // Covers everything since the start, calibration and scoring included, not just the detection.
    row.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return row;
}

namespace {

// Keeps the order of the jobs, which ByNetwork needs to find the jobs of one network side by side.
std::vector<SweepJob> JobsToRun(const std::vector<SweepJob>& jobs, const std::map<std::size_t, SweepRow>& done)
{
    std::vector<SweepJob> left;
    for (const SweepJob& job : jobs)
        if (!done.contains(job.Index))
            left.push_back(job);
    return left;
}

// Goes by the jobs, so a kept row whose index is not in this shard stays out of the table; a job
// without a row makes at() throw.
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
    // The spans point into left, which must outlive them and not change.
    std::vector<std::span<const SweepJob>> networks;
    std::size_t start = 0;
    // Goes one past the last job to close the final group. Jobs of networks 5, 5, 6 give a group
    // of two at k = 2 and a group of one at k = 3. An empty list gives no groups.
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
        // RunSweep pairs rows with jobs by position, so a wrong count would read past the end or
        // lose rows.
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
    std::size_t done = 0;
    auto made = RunGridInOrder<std::vector<SweepRow>>(
        networks.size(), GridRunOptions{options.Threads, options.Stop},
        [&](std::size_t k) { return RowsOfNetwork(plan, networks[k], options); },
        [&](std::size_t k, const std::vector<SweepRow>& rows) {
            // Rows are reported before the network is counted, so progress never runs ahead of the
            // rows handed over. The counter has no lock and relies on these calls coming one at a
            // time.
            for (std::size_t j = 0; j < rows.size(); ++j)
                if (options.RowDone)
                    options.RowDone(networks[k][j], rows[j]);
            ++done;
            if (options.Progress)
                options.Progress(done, networks.size());
        });
    std::map<std::size_t, SweepRow> rows = options.Done;
    // emplace never replaces a row, but no index clashes here, since jobs found in Done were not
    // run.
    for (std::size_t k = 0; k < networks.size(); ++k)
        for (std::size_t j = 0; j < networks[k].size(); ++j)
            rows.emplace(networks[k][j].Index, std::move(made[k][j]));
    return InGridOrder(jobs, std::move(rows));
}
