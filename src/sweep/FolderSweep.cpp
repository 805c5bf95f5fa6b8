#include "sweep/FolderSweep.h"

#include "sweep/PlanDifference.h"
#include "sweep/RecordRows.h"
#include "sweep/SweepCsv.h"
#include "sweep/SweepFolder.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::vector<IndexedSweepRow> Indexed(const std::map<std::size_t, SweepRow>& rows)
{
    std::vector<IndexedSweepRow> indexed;
    for (const auto& [index, row] : rows)
        indexed.push_back({index, row});
    return indexed;
}

SweepColumns ColumnsOfPlan(const SweepPlan& plan)
{
    return {.Detector = !plan.Detectors.empty(), .Links = !plan.Links.IsUnitDisk(), .Borders = plan.Borders};
}

// The rows of the file, each checked to be the network of its grid index in this shard.
std::map<std::size_t, SweepRow> RowsFromRowsFile(const fs::path& path, const SweepRecord& record)
{
    std::map<std::size_t, SweepJob> jobs;
    for (const SweepJob& job : RecordJobs(record))
        jobs.emplace(job.Index, job);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw SweepFolderError(path.string(), "cannot open the rows of the sweep");
    std::map<std::size_t, SweepRow> rows;
    int line = 1;
    for (IndexedSweepRow& indexed : ReadSweepRows(file, path.string())) {
        const std::string where = path.string() + ": line " + std::to_string(++line) + ": ";
        const auto job = jobs.find(indexed.Index);
        if (job == jobs.end())
            throw std::runtime_error(where + "grid index " + std::to_string(indexed.Index) + " is not a " +
                                     record.Plan.RowNoun() + " of shard " + ShardsText(record));
        if (const std::optional<std::string> mismatch = RowMismatch(indexed.Row, job->second, record.Plan))
            throw std::runtime_error(where + *mismatch);
        if (!rows.emplace(indexed.Index, std::move(indexed.Row)).second)
            throw std::runtime_error(where + "grid index " + std::to_string(indexed.Index) + " is there twice");
    }
    return rows;
}

// A finished sweep's table holds every row: a resume has nothing left to run.
std::map<std::size_t, SweepRow> RowsFromTable(const fs::path& path, const SweepRecord& record)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<SweepRow> table = ReadSweepCsv(file, path.string());
    CheckRowsOfRecord(table, record, path.string());
    const std::vector<SweepJob> jobs = RecordJobs(record);
    std::map<std::size_t, SweepRow> rows;
    for (std::size_t k = 0; k < jobs.size(); ++k)
        rows.emplace(jobs[k].Index, table[k]);
    return rows;
}

std::map<std::size_t, SweepRow> RowsDone(const fs::path& folder, const SweepRecord& record)
{
    std::error_code error;
    if (fs::exists(SweepRowsPath(folder), error))
        return RowsFromRowsFile(SweepRowsPath(folder), record);
    if (fs::exists(SweepTablePath(folder), error))
        return RowsFromTable(SweepTablePath(folder), record);
    return {};
}

// The results in a resumed folder that its own sweep cannot have written,
// left by a sweep run there before: an unfinished sweep has none yet, and a
// shard draws no plot and no curve.
std::vector<fs::path> ResultsNotOfItsSweep(const fs::path& folder, const SweepRecord& record, bool unfinished)
{
    if (unfinished)
        return SweepResultPaths(folder);
    if (record.ShardCount == 1)
        return {};
    std::vector<fs::path> paths = SweepPlotPaths(folder);
    for (const fs::path& curve : CurvePaths(folder))
        paths.push_back(curve);
    return paths;
}

}  // namespace

FolderSweep::FolderSweep(fs::path folder, SweepRecord record, std::map<std::size_t, SweepRow> done)
    : folder_(std::move(folder)),
      record_(std::move(record)),
      done_(std::move(done)),
      rows_(SweepRowsPath(folder_).string(), Indexed(done_), ColumnsOfPlan(record_.Plan))
{
}

FolderSweep FolderSweep::Start(const fs::path& folder, const SweepRecord& record)
{
    std::error_code error;
    if (fs::exists(SweepRowsPath(folder), error))
        throw SweepFolderError(SweepRowsPath(folder).string(),
                               "holds the rows of an unfinished sweep: pass --resume to finish it, or remove the file "
                               "to start afresh");
    // The earlier sweep's results first: none of them is of the new record, which may be of another plan.
    RemoveSweepFiles(SweepResultPaths(folder));
    // The rows file next: a folder whose record is new always has it until the sweep ends.
    FolderSweep sweep(folder, record, {});
    WriteFolderRecord(folder, record);
    return sweep;
}

FolderSweep FolderSweep::Resume(const fs::path& folder, const SweepRecord& record)
{
    const SweepRecord there = ReadFolderRecord(folder);
    std::error_code error;
    const bool unfinished = fs::exists(SweepRowsPath(folder), error);
    if (const std::optional<PlanDifference> d = DifferenceOfSweeps(there, record))
        throw SweepFolderError(folder.string(), "holds a sweep of another plan: " + d->Option + " is " + d->First +
                                                    " there and " + d->Second + " on this command line");
    FolderSweep sweep(folder, record, RowsDone(folder, record));
    RemoveSweepFiles(ResultsNotOfItsSweep(folder, record, unfinished));
    return sweep;
}

std::size_t FolderSweep::DoneNetworks() const
{
    // A kill between two rows of one network leaves it part done: it counts once all its rows are there.
    std::map<std::size_t, bool> whole;
    for (const SweepJob& job : RecordJobs(record_)) {
        const auto at = whole.emplace(job.Network(record_.Plan), true).first;
        at->second = at->second && done_.contains(job.Index);
    }
    return static_cast<std::size_t>(std::count_if(whole.begin(), whole.end(), [](const auto& n) { return n.second; }));
}

std::size_t FolderSweep::NetworkCount() const { return RecordJobs(record_).size() / record_.Plan.RowsPerNetwork(); }

std::vector<SweepRow> FolderSweep::Run(int threads, const SweepProgress& progress, const SweepNetworkRunner& network,
                                       const SweepStop* stop)
{
    SweepRunOptions options;
    options.Stop = stop;
    options.Network = network;
    options.Threads = threads;
    options.Done = done_;
    options.RowDone = [this](const SweepJob& job, const SweepRow& row) { rows_.Append(job.Index, row); };
    options.Progress = progress;
    return RunSweep(ShardPlan(record_, record_.Shards.front()), options);
}

void FolderSweep::Finish()
{
    std::error_code error;
    fs::remove(SweepRowsPath(folder_), error);
    if (error)
        throw SweepFolderError(SweepRowsPath(folder_).string(), "cannot remove the rows of the finished sweep: " +
                                                                  error.message());
}
