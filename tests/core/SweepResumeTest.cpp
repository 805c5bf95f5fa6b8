// A sweep in a folder: its rows kept as they come, an interrupted sweep
// resumed to the table of an uninterrupted one, the refusals that keep rows
// of one plan from mixing with another's, and the stop at the first failure.
#include "sweep/FolderSweep.h"
#include "sweep/SweepCsv.h"
#include "sweep/SweepFolder.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepRowsFile.h"
#include "sweep/SweepRun.h"
#include "sweep/SweepStop.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// A row whose counts add up, told apart by its seed, of the nodes of ResumePlan().
SweepRow SampleRow(double target, std::uint64_t seed, int nodes = 600)
{
    SweepRow row;
    row.TargetDegree = target;
    row.Degree = target + 0.01;
    row.Seed = seed;
    row.Side = 300;
    row.Nodes = nodes;
    row.Counts = {121, 40, 35, 60, 30, 8, 2, 5, 76};
    row.Precision = 0.75;
    row.F1 = 0.5;
    row.Seconds = 0.125 * static_cast<double>(seed);
    return row;
}

}  // namespace

// --- The rows file ------------------------------------------------------------

// A kill may stop the file anywhere in its last line: whatever the cut, the
// reader gives back exactly the lines that are whole.
TEST(SweepRowsFile, ACutAnywhereLosesOnlyTheTornLine)
{
    const TempDir dir;
    const std::string path = dir.PathOf("sweep-rows.csv");
    {
        SweepRowsFile rows(path, {{4, SampleRow(8, 5)}});
        rows.Append(0, SampleRow(6, 1));
        rows.Append(7, SampleRow(8, 8));
    }
    const std::string whole = Slurp(path);
    const std::size_t header = SweepRowsHeader().size() + 1;
    ASSERT_EQ(whole.substr(0, header), SweepRowsHeader() + "\n");
    for (std::size_t size = header; size <= whole.size(); ++size) {
        std::istringstream in(whole.substr(0, size));
        const std::vector<IndexedSweepRow> read = ReadSweepRows(in, "rows");
        const auto lines = static_cast<std::size_t>(std::count(whole.begin() + static_cast<std::ptrdiff_t>(header),
                                                               whole.begin() + static_cast<std::ptrdiff_t>(size), '\n'));
        ASSERT_EQ(read.size(), lines) << "cut at " << size;
        const std::size_t indices[] = {4, 0, 7};
        for (std::size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].Index, indices[k]);
            EXPECT_EQ(SweepCsvLine(read[k].Row), SweepCsvLine(SampleRow(read[k].Row.TargetDegree, read[k].Row.Seed)));
        }
    }
}

namespace {

struct BadRowsCase {
    const char* Name;
    std::string Text;
    std::string Line;

    friend void PrintTo(const BadRowsCase& c, std::ostream* os) { *os << c.Name; }
};

std::string GoodLine() { return "3," + SweepCsvLine(SampleRow(8, 2)) + "\n"; }

const BadRowsCase BadRowsCases[] = {
    {"NoText", "", "line 1"},
    {"TheTableHeader", std::string(SweepCsvHeader) + "\n", "line 1"},
    {"HeaderTorn", SweepRowsHeader(), "line 1"},
    {"NoIndex", SweepRowsHeader() + "\n" + GoodLine() + SweepCsvLine(SampleRow(8, 2)) + "\n", "line 3"},
    {"IndexNegative", SweepRowsHeader() + "\n-" + GoodLine(), "line 2"},
    {"IndexEmpty", SweepRowsHeader() + "\n," + SweepCsvLine(SampleRow(8, 2)) + "\n", "line 2"},
    {"RowShort", SweepRowsHeader() + "\n" + GoodLine() + "4,8.0000,8.0100\n" + GoodLine(), "line 3"},
    {"EmptyLine", SweepRowsHeader() + "\n\n", "line 2"},
};

class BadSweepRows : public testing::TestWithParam<BadRowsCase> {};

}  // namespace

TEST_P(BadSweepRows, RefusedNamingTheLine)
{
    std::istringstream in(GetParam().Text);
    try {
        ReadSweepRows(in, "d/sweep-rows.csv");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("d/sweep-rows.csv: " + GetParam().Line + ": ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadSweepRows, testing::ValuesIn(BadRowsCases),
                         [](const testing::TestParamInfo<BadRowsCase>& param) { return std::string(param.param.Name); });

// --- Stopping at the first failure ----------------------------------------------

namespace {

// A negative degree fails its network at once; the others take a while.
// Every network before the earliest failure runs; none after it that could
// only start once a failure is known.
struct FailureCase {
    const char* Name;
    int Threads;
    int Nodes;
    std::vector<double> Degrees;
    std::optional<std::size_t> RefusedRow;  // whose row the sweep fails to keep
    std::string Failure;                    // what the thrown failure says
    std::set<std::size_t> RowsDone;         // the networks before the earliest failure, and no other

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }
};

const FailureCase FailureCases[] = {
    // One thread: nothing after the failed network runs.
    {"OneThreadStops", 1, 400, {8, -3, 8.5, 9, 9.5}, {}, "a degree of -3", {0}},
    // Later networks fail as soon as they start, perhaps before the earlier one: still the earliest is told.
    {"TheEarliestOfSeveral", 4, 400, {8, 8.5, -3, -2, -1}, {}, "a degree of -3", {0, 1}},
    // The first network fails only once its large network is done, long after the others failed.
    {"TheEarliestFailsLast", 3, 40000, {8, -2, -1}, 0, "row refused", {}},
    // Both threads fail their first network; neither takes another.
    {"BothThreadsFail", 2, 400, {-1, -2, 8, 9}, {}, "a degree of -1", {}},
};

class SweepFailure : public testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(SweepFailure, StopsAndTellsTheEarliestInGridOrder)
{
    const FailureCase& c = GetParam();
    SweepPlan plan;
    plan.Degrees = c.Degrees;
    plan.Seeds = 1;
    plan.Nodes = c.Nodes;
    plan.Holes = 1;
    SweepRunOptions options;
    options.Threads = c.Threads;
    std::set<std::size_t> done;
    options.RowDone = [&](const SweepJob& job, const SweepRow&) {
        if (job.Index == c.RefusedRow)
            throw std::runtime_error("row refused");
        done.insert(job.Index);
    };
    try {
        RunSweep(plan, options);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind(c.Failure, 0), 0u) << error.what();
    }
    EXPECT_EQ(done, c.RowsDone);
}

INSTANTIATE_TEST_SUITE_P(Plans, SweepFailure, testing::ValuesIn(FailureCases),
                         [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.Name); });

// --- A stop asked for while the sweep runs --------------------------------------

namespace {

struct StopCase {
    const char* Name;
    int Threads;
    std::optional<std::size_t> StopAfter;  // the job whose run asks for the stop; none: asked before the sweep
    bool Stopped;                           // whether some network was left undone
};

const StopCase StopCases[] = {
    {"BeforeTheFirstNetwork", 2, std::nullopt, true},
    {"AfterTheThirdOnOneThread", 1, 2, true},
    {"AfterTheThirdOnFourThreads", 4, 2, true},
    {"InTheLastNetwork", 1, 7, false},
};

class SweepStopRequest : public testing::TestWithParam<StopCase> {};

}  // namespace

// No network starts once the stop is asked for; the ones running finish and
// are told, so that a folder's sweep can be resumed from them.
TEST_P(SweepStopRequest, StartsNoNetworkAfterIt)
{
    const StopCase& c = GetParam();
    SweepPlan plan;
    plan.Degrees = {6, 8};
    plan.Seeds = 4;
    SweepStop stop;
    if (!c.StopAfter)
        stop.Request();
    std::mutex lock;
    std::set<std::size_t> started;
    std::set<std::size_t> startedAfterTheStop;
    std::set<std::size_t> told;
    SweepRunOptions options;
    options.Threads = c.Threads;
    options.Stop = &stop;
    options.Job = [&](const SweepPlan&, const SweepJob& job) {
        {
            const std::lock_guard guard(lock);
            started.insert(job.Index);
            if (stop.Requested())
                startedAfterTheStop.insert(job.Index);
        }
        if (c.StopAfter && job.Index == *c.StopAfter)
            stop.Request();
        // On several threads the others wait for the stop, so that none has
        // run ahead past it (for a while only: a team smaller than asked must not hang).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (c.Threads > 1 && c.StopAfter && !stop.Requested() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        return SampleRow(job.TargetDegree, job.Seed);
    };
    options.RowDone = [&](const SweepJob& job, const SweepRow&) { told.insert(job.Index); };
    bool stopped = false;
    try {
        EXPECT_EQ(RunSweep(plan, options).size(), 8u);
    } catch (const SweepStopped&) {
        stopped = true;
    }
    EXPECT_EQ(stopped, c.Stopped);
    EXPECT_EQ(told, started);
    // One thread stops right after the job that asked; on several, a job
    // may start as the stop is asked for, but no thread starts another.
    if (c.Threads == 1) {
        EXPECT_TRUE(startedAfterTheStop.empty());
    }
    if (c.StopAfter && c.Threads == 1) {
        EXPECT_EQ(started.size(), *c.StopAfter + 1);
    }
    if (c.StopAfter && c.Threads > 1) {
        EXPECT_LE(started.size(), static_cast<std::size_t>(c.Threads));
    }
    if (!c.StopAfter) {
        EXPECT_TRUE(started.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, SweepStopRequest, testing::ValuesIn(StopCases),
                         [](const testing::TestParamInfo<StopCase>& param) { return std::string(param.param.Name); });

// --- Resuming in a folder --------------------------------------------------------

namespace {

SweepPlan ResumePlan()
{
    SweepPlan plan;
    plan.Degrees = {8.0, 11.5};
    plan.Seeds = 4;
    plan.Nodes = 600;
    plan.Holes = 1;
    return plan;
}

SweepRecord ResumeRecord(const SweepPlan& plan = ResumePlan()) { return RecordOfSweep(plan, "0.2.0"); }

std::vector<std::string> WithoutSeconds(const std::vector<SweepRow>& rows)
{
    std::vector<std::string> lines;
    for (const SweepRow& row : rows) {
        const std::string line = SweepCsvLine(row);
        lines.push_back(line.substr(0, line.rfind(',')));
    }
    return lines;
}

// The table of a sweep run to its end in one go.
std::vector<SweepRow> Uninterrupted(const fs::path& folder, const SweepRecord& record)
{
    fs::create_directories(folder);
    FolderSweep sweep = FolderSweep::Start(folder, record);
    std::vector<SweepRow> rows = sweep.Run(2, {});
    WriteFolderTable(folder, rows);
    sweep.Finish();
    return rows;
}

// Runs the sweep until `rows` networks are done, then fails it as a kill would stop it.
void Interrupted(const fs::path& folder, const SweepRecord& record, std::size_t rows)
{
    FolderSweep sweep = FolderSweep::Start(folder, record);
    const auto stop = [rows](std::size_t done, std::size_t) {
        if (done == rows)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(sweep.Run(2, stop), std::runtime_error);
}

std::size_t LinesOf(const fs::path& path)
{
    const std::string text = Slurp(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(FolderSweep, ResumedGivesTheUninterruptedTable)
{
    const TempDir dir;
    const SweepRecord record = ResumeRecord();
    const std::vector<SweepRow> whole = Uninterrupted(dir.PathOf("whole"), record);
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_FALSE(fs::exists(SweepRowsPath(dir.PathOf("whole"))));

    const fs::path folder = dir.PathOf("cut");
    fs::create_directory(folder);
    Interrupted(folder, record, 3);
    EXPECT_TRUE(fs::exists(SweepRecordPath(folder)));
    EXPECT_FALSE(fs::exists(SweepTablePath(folder)));
    const std::size_t kept = LinesOf(SweepRowsPath(folder)) - 1;
    ASSERT_GE(kept, 3u);
    ASSERT_LT(kept, 8u);
    const std::string before = Slurp(SweepRowsPath(folder));
    // The line a kill would tear while writing it.
    Spit(SweepRowsPath(folder), before + "5,11.5000,11.4");

    FolderSweep resumed = FolderSweep::Resume(folder, record);
    EXPECT_EQ(resumed.DoneCount(), kept);
    std::size_t ran = 0;
    const std::vector<SweepRow> rows = resumed.Run(2, [&](std::size_t done, std::size_t total) {
        ran = done;
        EXPECT_EQ(total, 8u - kept);
    });
    EXPECT_EQ(ran, 8u - kept);
    EXPECT_EQ(WithoutSeconds(rows), WithoutSeconds(whole));
    // The rows done before are kept as they were, seconds and all.
    std::istringstream earlier(before);
    for (const IndexedSweepRow& row : ReadSweepRows(earlier, "before"))
        EXPECT_EQ(SweepCsvLine(rows[row.Index]), SweepCsvLine(row.Row)) << row.Index;
    resumed.Finish();
    EXPECT_FALSE(fs::exists(SweepRowsPath(folder)));
}

// Interrupted twice, the second time among the resumed networks.
TEST(FolderSweep, ResumedTwice)
{
    const TempDir dir;
    const SweepRecord record = ResumeRecord();
    const std::vector<SweepRow> whole = Uninterrupted(dir.PathOf("whole"), record);
    const fs::path folder = dir.PathOf("cut");
    fs::create_directory(folder);
    Interrupted(folder, record, 2);
    {
        FolderSweep again = FolderSweep::Resume(folder, record);
        EXPECT_THROW(again.Run(1, [](std::size_t done, std::size_t) {
            if (done == 2)
                throw std::runtime_error("stopped again");
        }),
                     std::runtime_error);
    }
    FolderSweep last = FolderSweep::Resume(folder, record);
    EXPECT_GE(last.DoneCount(), 4u);
    EXPECT_EQ(WithoutSeconds(last.Run(2, {})), WithoutSeconds(whole));
}

// A finished sweep resumed has nothing left to run and keeps its table.
TEST(FolderSweep, AFinishedSweepHasNothingLeft)
{
    const TempDir dir;
    const SweepRecord record = ResumeRecord();
    const std::vector<SweepRow> whole = Uninterrupted(dir.Path(), record);
    FolderSweep resumed = FolderSweep::Resume(dir.Path(), record);
    EXPECT_EQ(resumed.DoneCount(), 8u);
    bool ran = false;
    const std::vector<SweepRow> rows = resumed.Run(2, [&](std::size_t, std::size_t) { ran = true; });
    EXPECT_FALSE(ran);
    std::ostringstream first, second;
    WriteSweepCsv(first, whole);
    WriteSweepCsv(second, rows);
    EXPECT_EQ(second.str(), first.str());
}

// A shard beyond the end of the grid holds no network, and still says whose
// shard it is.
TEST(FolderSweep, AnEmptyShardWritesItsRecord)
{
    const TempDir dir;
    SweepPlan plan = ResumePlan();
    plan.Shard = {10, 12};
    FolderSweep sweep = FolderSweep::Start(dir.Path(), ResumeRecord(plan));
    EXPECT_TRUE(sweep.Run(2, {}).empty());
    const SweepRecord written = ReadFolderRecord(dir.Path());
    EXPECT_EQ(written.ShardCount, 12);
    EXPECT_EQ(written.Shards, std::vector<int>{10});
}

TEST(FolderSweep, AFreshSweepKeepsAnUnfinishedOnesRows)
{
    const TempDir dir;
    Interrupted(dir.Path(), ResumeRecord(), 1);
    const std::string rows = Slurp(SweepRowsPath(dir.Path()));
    try {
        FolderSweep::Start(dir.Path(), ResumeRecord());
        ADD_FAILURE() << "started afresh";
    } catch (const SweepFolderError& error) {
        EXPECT_EQ(error.Path(), SweepRowsPath(dir.Path()).string());
        EXPECT_NE(std::string(error.what()).find("pass --resume"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Slurp(SweepRowsPath(dir.Path())), rows);
}

namespace {

struct ResumeRefusalCase {
    const char* Name;
    std::function<void(const fs::path& folder)> Spoil;  // done to an interrupted folder
    std::function<void(SweepPlan&)> Change;              // of the resuming plan
    std::string Message;

    friend void PrintTo(const ResumeRefusalCase& c, std::ostream* os) { *os << c.Name; }
};

void NoChange(SweepPlan&) {}
void NoSpoil(const fs::path&) {}

// Replaces the rows file's lines after the header by `lines`.
std::function<void(const fs::path&)> RowsAre(std::string lines)
{
    return [lines](const fs::path& folder) { Spit(SweepRowsPath(folder), SweepRowsHeader() + "\n" + lines); };
}

const ResumeRefusalCase ResumeRefusalCases[] = {
    {"NoRecord", [](const fs::path& folder) { fs::remove(SweepRecordPath(folder)); }, NoChange, "holds no plan record"},
    {"OtherNodes", NoSpoil, [](SweepPlan& p) { p.Nodes = 700; },
     "holds a sweep of another plan: --nodes is 600 there and 700 on this command line"},
    {"OtherDegrees", NoSpoil, [](SweepPlan& p) { p.Degrees.back() = 11.25; },
     "holds a sweep of another plan: --degrees is 8,11.5 there and 8,11.25 on this command line"},
    {"OtherShard", NoSpoil, [](SweepPlan& p) { p.Shard = {1, 2}; },
     "holds a sweep of another plan: the number of shards (N of --shard K/N) is 1 there and 2 on this command line"},
    {"ARowOfAnotherNetwork", RowsAre("2," + SweepCsvLine(SampleRow(8, 2)) + "\n"), NoChange,
     "sweep-rows.csv: line 2: the network of degree 8.0000 and seed 2 where the plan record has degree 8.0000 and seed 3"},
    {"AnIndexBeyondTheGrid", RowsAre("8," + SweepCsvLine(SampleRow(8, 2)) + "\n"), NoChange,
     "sweep-rows.csv: line 2: grid index 8 is not a network of shard 1/1"},
    {"ARowTwice", RowsAre("1," + SweepCsvLine(SampleRow(8, 2)) + "\n1," + SweepCsvLine(SampleRow(8, 2)) + "\n"), NoChange,
     "sweep-rows.csv: line 3: grid index 1 is there twice"},
    {"ARowOfOtherNodes", RowsAre("1," + SweepCsvLine(SampleRow(8, 2, 500)) + "\n"), NoChange,
     "sweep-rows.csv: line 2: a network of 500 nodes where the plan record has 600"},
};

class ResumeRefused : public testing::TestWithParam<ResumeRefusalCase> {};

}  // namespace

TEST_P(ResumeRefused, WithAMessage)
{
    const TempDir dir;
    Interrupted(dir.Path(), ResumeRecord(), 1);
    GetParam().Spoil(dir.Path());
    const std::string rows = Slurp(SweepRowsPath(dir.Path()));
    SweepPlan plan = ResumePlan();
    GetParam().Change(plan);
    try {
        FolderSweep::Resume(dir.Path(), ResumeRecord(plan));
        ADD_FAILURE() << "resumed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Message), std::string::npos) << error.what();
    }
    EXPECT_EQ(Slurp(SweepRowsPath(dir.Path())), rows);  // left for a resume with the right options
}

INSTANTIATE_TEST_SUITE_P(Folders, ResumeRefused, testing::ValuesIn(ResumeRefusalCases),
                         [](const testing::TestParamInfo<ResumeRefusalCase>& param) { return std::string(param.param.Name); });

// The other program version's rows are another program's judgement.
TEST(FolderSweep, ResumeRefusesAnotherVersion)
{
    const TempDir dir;
    Interrupted(dir.Path(), ResumeRecord(), 1);
    try {
        FolderSweep::Resume(dir.Path(), RecordOfSweep(ResumePlan(), "0.3.0"));
        ADD_FAILURE() << "resumed";
    } catch (const SweepFolderError& error) {
        EXPECT_EQ(error.Path(), dir.Path().string());
        EXPECT_NE(std::string(error.what()).find("the program version is 0.2.0 there and 0.3.0"), std::string::npos)
            << error.what();
    }
}
