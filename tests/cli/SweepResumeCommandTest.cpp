// A sweep's folder: the plan record written before any network, every
// output checked before the work, and a sweep killed part-way that --resume
// finishes with the table of an uninterrupted one.
#include "support/BackgroundCommand.h"
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>


namespace fs = std::filesystem;

namespace {

// The whole lines of the rows file after its header, by grid index.
std::map<std::size_t, std::string> RowsIn(const std::string& folder)
{
    const std::string text = ReadWholeFile(folder + "/sweep-rows.csv");
    std::map<std::size_t, std::string> rows;
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos)
        return rows;
    const std::vector<std::string> lines = SplitLines(text.substr(0, end + 1));
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::size_t comma = lines[k].find(',');
        rows.emplace(std::stoul(lines[k].substr(0, comma)), lines[k].substr(comma + 1));
    }
    return rows;
}

// 12 networks of 20000 nodes, every node judged: on one thread, a kill after
// the second row lands seconds before the last.
const std::vector<std::string> LongSweep = {"sweep",   "--degrees", "20:22:2", "--seeds",   "6",  "--nodes",
                                            "20000",   "--holes",   "2",       "--centres", "all"};
constexpr std::size_t LongSweepNetworks = 12;

}  // namespace

TEST(SweepKilled, ResumedGivesTheUninterruptedTable)
{
    const TempDir dir;
    const CommandOutcome whole = RunInProcess(With(LongSweep, {"--threads", "2", "-o", dir.PathOf("whole")}));
    ASSERT_EQ(whole.Status, 0) << whole.Err;

    const std::string cut = dir.PathOf("cut");
    std::map<std::size_t, std::string> before;
    {
        BackgroundCommand sweep(With(LongSweep, {"--threads", "1", "-o", cut}));
        while (sweep.Running() && (!fs::exists(cut + "/sweep-rows.csv") || RowsIn(cut).size() < 2))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int status = sweep.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the sweep ended before the kill (status " << status << "): make its networks larger";
        before = RowsIn(cut);
    }
    ASSERT_GE(before.size(), 2u);
    ASSERT_LT(before.size(), LongSweepNetworks) << "every network was done before the kill: make them larger";
    ASSERT_FALSE(fs::exists(cut + "/sweep.csv"));

    const CommandOutcome resumed = RunBinary(With(LongSweep, {"--threads", "2", "--resume", "-o", cut}));
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find(": " + std::to_string(before.size()) + " of " + std::to_string(LongSweepNetworks) +
                               " networks done before\n"),
              std::string::npos)
        << resumed.Out;
    const std::string table = ReadWholeFile(cut + "/sweep.csv");
    EXPECT_EQ(WithoutSeconds(table), WithoutSeconds(ReadWholeFile(dir.PathOf("whole") + "/sweep.csv")));
    // The rows done before the kill are kept, not run again: their seconds too.
    const std::vector<std::string> lines = SplitLines(table);
    for (const auto& [index, row] : before)
        EXPECT_EQ(lines.at(index + 1), row) << index;
    EXPECT_FALSE(fs::exists(cut + "/sweep-rows.csv"));
    EXPECT_TRUE(fs::exists(cut + "/sweep.svg"));
}

// Ctrl-C lets the running network finish, keeps every row done, tells how
// to go on and exits as the shell reports an interrupted command.
TEST(SweepInterrupted, TellsHowManyNetworksAreDoneAndExitsWith130)
{
    const TempDir dir;
    const std::string cut = dir.PathOf("cut");
    const std::string errors = dir.PathOf("errors.txt");
    int status = 0;
    {
        // Smaller networks than the kill's: only the one running when Ctrl-C comes is waited for.
        BackgroundCommand sweep({"sweep", "--degrees", "20:22:2", "--seeds", "6", "--nodes", "5000", "--holes", "2",
                                 "--centres", "all", "--threads", "1", "-o", cut},
                                errors);
        while (sweep.Running() && (!fs::exists(cut + "/sweep-rows.csv") || RowsIn(cut).empty()))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        status = sweep.Interrupt();
    }
    const std::size_t done = RowsIn(cut).size();
    ASSERT_LT(done, LongSweepNetworks) << "every network was done before Ctrl-C: make them larger";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadWholeFile(errors), "tarvolen-cli: interrupted: " + std::to_string(done) + " of " +
                                         std::to_string(LongSweepNetworks) +
                                         " networks done; the same command with --resume goes on\n");
    EXPECT_FALSE(fs::exists(cut + "/sweep.csv"));
}

// Every option that shapes the rows, the version and the shard, before the
// first network: a sweep whose first network fails has its record.
TEST(SweepPlanRecord, WrittenBeforeAnyNetworkRuns)
{
    const TempDir dir;
    // A degree two nodes can give, in a field its 200 holes leave no room in: the first network fails.
    const CommandOutcome failed = RunInProcess({"sweep", "--degrees", "1", "--nodes", "2", "--seeds", "1", "--holes", "200",
                                                "--range", "17.5", "--centres", "all", "--marks", "per-centre", "--shard",
                                                "1/1", "-o", dir.PathOf("f")});
    ASSERT_EQ(failed.Status, 1) << failed.Err;
    const nlohmann::json record = RecordIn(dir.PathOf("f"));
    EXPECT_NE(failed.Err.find("leave no room"), std::string::npos) << failed.Err;
    EXPECT_EQ(record["degrees"], nlohmann::json::array({1.0}));
    EXPECT_EQ(record["seeds"], 1);
    EXPECT_EQ(record["nodes"], 2);
    EXPECT_EQ(record["holes"], 200);
    EXPECT_EQ(record["range"], 17.5);
    EXPECT_EQ(record["centres"], 2147483647);
    EXPECT_EQ(record["marks"], "per-centre");
    EXPECT_EQ(record["version"], TARVOLEN_VERSION);
    EXPECT_EQ(record["shard_count"], 1);
    EXPECT_EQ(record["shards"], nlohmann::json::array({1}));
    EXPECT_EQ(record["partial"], false);
    EXPECT_FALSE(fs::exists(dir.PathOf("f") + "/sweep.csv"));
}

// FROM + k · STEP exactly, not their four-decimal text.
TEST(SweepPlanRecord, HoldsTheDegreesExactly)
{
    const TempDir dir;
    const CommandOutcome outcome = RunInProcess({"sweep", "--degrees", "6:6.3:0.1", "--seeds", "1", "--nodes", "300",
                                                 "--holes", "0", "--centres", "5", "--shard", "2/3", "-o", dir.PathOf("d")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const nlohmann::json record = RecordIn(dir.PathOf("d"));
    ASSERT_EQ(record["degrees"].size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(record["degrees"][k].get<double>(), 6.0 + static_cast<double>(k) * 0.1) << k;
    EXPECT_EQ(record["centres"], 5);
    EXPECT_EQ(record["shard_count"], 3);
    EXPECT_EQ(record["shards"], nlohmann::json::array({2}));
}

namespace {

const std::vector<std::string> SmallSweep = {"sweep", "--degrees", "10", "--seeds", "2", "--nodes", "400", "--holes", "0"};

struct FolderRefusal {
    std::string Name;
    std::function<void(const TempDir& dir)> Prepare;  // the folder {dir}/s
    std::vector<std::string> Arguments;
    std::string ErrStart;

    friend void PrintTo(const FolderRefusal& c, std::ostream* os) { *os << c.Name; }
};

void Sweep(const std::vector<std::string>& arguments)
{
    const CommandOutcome outcome = RunInProcess(arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
}

// A finished sweep of SmallSweep with its rows file put back, as if killed after its last row.
void Unfinished(const TempDir& dir)
{
    Sweep(With(SmallSweep, {"-o", dir.PathOf("s")}));
    std::string rows = "index," + SplitLines(ReadWholeFile(dir.PathOf("s/sweep.csv")))[0] + "\n";
    dir.Write("s/sweep-rows.csv", rows);
}

const FolderRefusal FolderRefusals[] = {
    {"PlainSweepOverUnfinishedRows", Unfinished, With(SmallSweep, {"-o", "{dir}/s"}),
     "tarvolen-cli: {dir}/s/sweep-rows.csv: holds the rows of an unfinished sweep: pass --resume to finish it, or "
     "remove the file to start afresh\n"},
    {"ResumeOfAnotherPlan", Unfinished,
     {"sweep", "--degrees", "10", "--seeds", "2", "--nodes", "600", "--holes", "0", "--resume", "-o", "{dir}/s"},
     "tarvolen-cli: {dir}/s: holds a sweep of another plan: --nodes is 400 there and 600 on this command line\n"},
    {"ResumeOfAnotherShard", Unfinished, With(SmallSweep, {"--shard", "1/2", "--resume", "-o", "{dir}/s"}),
     "tarvolen-cli: {dir}/s: holds a sweep of another plan: the number of shards (N of --shard K/N) is 1 there and 2 "
     "on this command line\n"},
    {"ResumeWithoutARecord",
     [](const TempDir& dir) {
         Unfinished(dir);
         fs::remove(dir.PathOf("s/sweep-plan.json"));
     },
     With(SmallSweep, {"--resume", "-o", "{dir}/s"}), "tarvolen-cli: {dir}/s: holds no plan record (sweep-plan.json)"},
    {"ResumeOfNoFolder", [](const TempDir&) {}, With(SmallSweep, {"--resume", "-o", "{dir}/s/new"}),
     "tarvolen-cli: {dir}/s/new: holds no plan record"},
    // The merged record would replace the one those rows need to be resumed.
    {"MergeOverUnfinishedRows",
     [](const TempDir& dir) {
         Unfinished(dir);
         for (const char* shard : {"1", "2"})
             Sweep(With(SmallSweep, {"--shard", std::string(shard) + "/2", "-o", dir.PathOf(shard)}));
     },
     {"sweep-merge", "{dir}/1", "{dir}/2", "-o", "{dir}/s"},
     "tarvolen-cli: {dir}/s/sweep-rows.csv: holds the rows of an unfinished sweep: finish it with sweep --resume, or "
     "remove the file, before merging into its folder\n"},
};

class SweepFolderRefused : public ::testing::TestWithParam<FolderRefusal> {};

std::map<std::string, std::string> FilesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = ReadWholeFile(entry.path().string());
    return files;
}

}  // namespace

TEST_P(SweepFolderRefused, WithAMessageAndTheFolderLeftAsItWas)
{
    const FolderRefusal& c = GetParam();
    const TempDir dir;
    c.Prepare(dir);
    const auto before = FilesIn(dir.Path());
    const std::vector<std::pair<std::string, std::string>> values = {{"{dir}", dir.Path().string()}};
    ExpectRejected(c.Arguments, 1, c.ErrStart, values);
    EXPECT_EQ(FilesIn(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Sweep, SweepFolderRefused, ::testing::ValuesIn(FolderRefusals),
                         [](const auto& param) { return param.param.Name; });

// A finished sweep resumed runs nothing and writes the same table.
TEST(SweepResume, OfAFinishedSweepRunsNothing)
{
    const TempDir dir;
    Sweep(With(SmallSweep, {"-o", dir.PathOf("s")}));
    const std::string table = ReadWholeFile(dir.PathOf("s/sweep.csv"));
    const CommandOutcome resumed = RunInProcess(With(SmallSweep, {"--resume", "-o", dir.PathOf("s")}));
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find(": 2 of 2 networks done before\n"), std::string::npos) << resumed.Out;
    EXPECT_EQ(ReadWholeFile(dir.PathOf("s/sweep.csv")), table);
}

namespace {

// An output in the way, made before the sweep: refused before any network
// runs, so the folder gets no record either.
struct BlockedOutput {
    std::string Name;
    std::vector<std::string> Command;
    std::string Blocked;  // made a folder
    std::string ErrStart;

    friend void PrintTo(const BlockedOutput& c, std::ostream* os) { *os << c.Name; }
};

const BlockedOutput BlockedOutputs[] = {
    {"Table", SmallSweep, "sweep.csv", "tarvolen-cli: {dir}/o/sweep.csv: cannot write: it is a folder\n"},
    {"Record", SmallSweep, "sweep-plan.json", "tarvolen-cli: {dir}/o/sweep-plan.json: cannot write: it is a folder\n"},
    {"Rows", SmallSweep, "sweep-rows.csv", "tarvolen-cli: {dir}/o/sweep-rows.csv: cannot write: it is a folder\n"},
    {"Plot", SmallSweep, "sweep.svg", "tarvolen-cli: {dir}/o/sweep.svg: cannot write: it is a folder\n"},
    {"MergedPlot", {"sweep-merge", "{dir}/shard"}, "sweep.png", "tarvolen-cli: {dir}/o/sweep.png: cannot write: it is a folder\n"},
};

class SweepOutputBlocked : public ::testing::TestWithParam<BlockedOutput> {};

}  // namespace

TEST_P(SweepOutputBlocked, RefusedBeforeTheWork)
{
    const BlockedOutput& c = GetParam();
    const TempDir dir;
    Sweep(With(SmallSweep, {"-o", dir.PathOf("shard")}));
    fs::create_directories(dir.PathOf("o/" + c.Blocked));
    ExpectRejected(With(c.Command, {"-o", "{dir}/o"}), 1, c.ErrStart, {{"{dir}", dir.Path().string()}});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.PathOf("o")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{c.Blocked});
}

INSTANTIATE_TEST_SUITE_P(Sweep, SweepOutputBlocked, ::testing::ValuesIn(BlockedOutputs),
                         [](const auto& param) { return param.param.Name; });

TEST(SweepOutputBlocked, AFileWhereTheFolderShouldBe)
{
    const TempDir dir;
    const std::string file = dir.Write("taken", "not a folder\n");
    ExpectRejected(With(SmallSweep, {"-o", file + "/s"}), 1, "tarvolen-cli: " + file + "/s: cannot create the folder", {});
}

namespace {

// SmallSweep with detectors and a threshold curve: another plan, with curve files.
const std::vector<std::string> CurveSweep = With(SmallSweep, {"--detectors", "cycles,degree", "--curve", "0.5:1:0.5"});

const std::set<std::string> WholeSweepFiles{"sweep-plan.json", "sweep.csv", "sweep.png", "sweep.svg"};
const std::set<std::string> CurveSweepFiles{"sweep-plan.json", "sweep.csv", "sweep.png", "sweep.svg",
                                            "curve.csv",       "curve.png", "curve.svg"};
const std::set<std::string> ShardFiles{"sweep-plan.json", "sweep.csv"};

// A folder {dir}/s that held a sweep before, and the command run into it now.
struct FolderReused {
    std::string Name;
    std::function<void(const TempDir& dir)> Prepare;
    std::vector<std::string> Arguments;
    std::set<std::string> Files;  // what {dir}/s holds after it

    friend void PrintTo(const FolderReused& c, std::ostream* os) { *os << c.Name; }
};

// The files of a finished sweep copied into the folder, as a program that left them there would.
void CopyInto(const TempDir& dir, const std::string& from, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        fs::copy_file(dir.PathOf(from + "/" + name), dir.PathOf("s/" + name), fs::copy_options::overwrite_existing);
}

const FolderReused FoldersReused[] = {
    {"TheSameSweepAgain", [](const TempDir& dir) { Sweep(With(SmallSweep, {"-o", dir.PathOf("s")})); },
     With(SmallSweep, {"-o", "{dir}/s"}), WholeSweepFiles},
    {"ASweepWithoutTheCurveOfTheOneBefore", [](const TempDir& dir) { Sweep(With(CurveSweep, {"-o", dir.PathOf("s")})); },
     With(SmallSweep, {"-o", "{dir}/s"}), WholeSweepFiles},
    {"ACurveAgain", [](const TempDir& dir) { Sweep(With(CurveSweep, {"-o", dir.PathOf("s")})); },
     With(CurveSweep, {"-o", "{dir}/s"}), CurveSweepFiles},
    {"AShardOverTheWholeSweep", [](const TempDir& dir) { Sweep(With(CurveSweep, {"-o", dir.PathOf("s")})); },
     With(SmallSweep, {"--shard", "1/2", "-o", "{dir}/s"}), ShardFiles},
    // Resumed, a finished sweep keeps the curve of its own networks.
    {"AFinishedCurveSweepResumed", [](const TempDir& dir) { Sweep(With(CurveSweep, {"-o", dir.PathOf("s")})); },
     With(With(SmallSweep, {"--detectors", "cycles,degree"}), {"--resume", "-o", "{dir}/s"}), CurveSweepFiles},
    // An unfinished shard beside the plots and curve of another sweep: none of them can be its own.
    {"AnUnfinishedShardResumedBesideAnotherSweepsFiles",
     [](const TempDir& dir) {
         Sweep(With(CurveSweep, {"-o", dir.PathOf("w")}));
         Sweep(With(SmallSweep, {"--shard", "1/2", "-o", dir.PathOf("s")}));
         CopyInto(dir, "w", {"sweep.png", "sweep.svg", "curve.csv", "curve.png", "curve.svg"});
         dir.Write("s/sweep-rows.csv", "index," + SplitLines(ReadWholeFile(dir.PathOf("s/sweep.csv")))[0] + "\n");
     },
     With(SmallSweep, {"--shard", "1/2", "--resume", "-o", "{dir}/s"}), ShardFiles},
    {"AFinishedShardResumedBesideAnotherSweepsPlots",
     [](const TempDir& dir) {
         Sweep(With(SmallSweep, {"-o", dir.PathOf("w")}));
         Sweep(With(SmallSweep, {"--shard", "2/2", "-o", dir.PathOf("s")}));
         CopyInto(dir, "w", {"sweep.png", "sweep.svg"});
     },
     With(SmallSweep, {"--shard", "2/2", "--resume", "-o", "{dir}/s"}), ShardFiles},
    {"AMergeOverACurveSweep",
     [](const TempDir& dir) {
         Sweep(With(CurveSweep, {"-o", dir.PathOf("s")}));
         for (const char* shard : {"1", "2"})
             Sweep(With(SmallSweep, {"--shard", std::string(shard) + "/2", "-o", dir.PathOf(shard)}));
     },
     {"sweep-merge", "{dir}/1", "{dir}/2", "-o", "{dir}/s"}, WholeSweepFiles},
};

class SweepFolderReused : public ::testing::TestWithParam<FolderReused> {};

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// A folder never holds the files of one plan beside the record of another:
// what the new plan does not write is removed.
TEST_P(SweepFolderReused, HoldsOnlyTheFilesOfItsPlan)
{
    const FolderReused& c = GetParam();
    const TempDir dir;
    c.Prepare(dir);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.Arguments)
        arguments.push_back(Substituted(argument, {{"{dir}", dir.Path().string()}}));
    const CommandOutcome outcome = RunInProcess(arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(NamesIn(dir.PathOf("s")), c.Files);
}

INSTANTIATE_TEST_SUITE_P(Sweep, SweepFolderReused, ::testing::ValuesIn(FoldersReused),
                         [](const auto& param) { return param.param.Name; });

// Started afresh, the folder holds no earlier result while the new sweep
// runs: an interrupted one leaves only its own record and rows.
TEST(SweepFolderReused, AFreshSweepRemovesTheEarlierResultsBeforeItsFirstNetwork)
{
    const TempDir dir;
    Sweep(With(CurveSweep, {"-o", dir.PathOf("s")}));
    // 200 holes leave two nodes no room: the first network fails, after the record is written.
    const CommandOutcome failed = RunInProcess({"sweep", "--degrees", "1", "--nodes", "2", "--seeds", "1", "--holes",
                                                "200", "--range", "17.5", "-o", dir.PathOf("s")});
    ASSERT_EQ(failed.Status, 1) << failed.Err;
    EXPECT_EQ(NamesIn(dir.PathOf("s")), (std::set<std::string>{"sweep-plan.json", "sweep-rows.csv"}));
    EXPECT_EQ(RecordIn(dir.PathOf("s"))["nodes"], 2);
}
