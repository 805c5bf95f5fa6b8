// A sweep folder written before the detector came first: its table and its
// rows file put the link model before the detector (and the rows file's
// header had no "links"). Such a folder still resumes and merges, and ends
// with the table this version writes, every row kept as it was.
#include "support/CommandRun.h"
#include "support/Fixtures.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two networks judged by two detectors under a quasi unit disk: both columns.
const std::vector<std::string> Plan = {"sweep",   "--degrees", "8",        "--seeds",     "2",
                                       "--nodes", "500",       "--holes",  "0",           "--centres",
                                       "100",     "--threads", "1",        "--links",     "qudg:0.7",
                                       "--link-seed", "3",     "--detectors", "cycles,degree"};

// A line with its first two fields swapped.
std::string FirstTwoSwapped(const std::string& line)
{
    const std::size_t first = line.find(',');
    const std::size_t second = line.find(',', first + 1);
    return line.substr(first + 1, second - first - 1) + ',' + line.substr(0, first) + line.substr(second);
}

// A table of this version as an earlier one wrote it: links,detector,...
std::string EarlierTable(const std::string& table)
{
    std::string earlier;
    for (const std::string& line : SplitLines(table))
        earlier += FirstTwoSwapped(line) + '\n';
    return earlier;
}

// An earlier rows file of the table's rows at these grid indexes, in this
// order: a header without "links", each row with its link model first.
std::string EarlierRowsFile(const std::string& table, const std::vector<std::size_t>& indexes)
{
    const std::vector<std::string> lines = SplitLines(EarlierTable(table));
    std::string header = lines[0];
    header.erase(0, std::string("links,").size());
    std::string rows = "index," + header + '\n';
    for (const std::size_t index : indexes)
        rows += std::to_string(index) + ',' + lines[index + 1] + '\n';
    return rows;
}

// The sweep of the plan, whole or a shard, each run once for the tests
// that need it.
class EarlierSweepFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = new TempDir; }
    static void TearDownTestSuite() { delete dir_; }

    static std::string Folder(const std::string& name)
    {
        const std::string folder = dir_->PathOf(name);
        if (!fs::exists(folder)) {
            std::vector<std::string> shard;
            if (name != "whole")
                shard = {"--shard", name.substr(std::string("shard").size()) + "/2"};
            const CommandOutcome outcome = RunInProcess(With(With(Plan, shard), {"-o", folder}));
            EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        }
        return folder;
    }
    static std::string Table(const std::string& name) { return ReadWholeFile(Folder(name) + "/sweep.csv"); }

    // A copy of a folder with its table in the earlier order.
    static std::string EarlierCopy(const std::string& name, const TempDir& into)
    {
        const std::string copy = into.PathOf(name);
        fs::copy(Folder(name), copy, fs::copy_options::recursive);
        into.Write(name + "/sweep.csv", EarlierTable(Table(name)));
        return copy;
    }

    static TempDir* dir_;
};

TempDir* EarlierSweepFolder::dir_ = nullptr;

}  // namespace

TEST_F(EarlierSweepFolder, TheTablesOfThisVersionPutTheDetectorFirst)
{
    const std::string header = SplitLines(Table("whole"))[0];
    EXPECT_EQ(header.substr(0, header.find(",target_degree")), "detector,links");
    EXPECT_EQ(SplitLines(Table("whole"))[2].substr(0, 24), "degree:0.8,qudg:0.7:0.5,");
}

TEST_F(EarlierSweepFolder, FinishedAndResumedRunsNothingAndWritesTheSameRowsInThisVersionsOrder)
{
    const TempDir dir;
    const std::string folder = EarlierCopy("whole", dir);
    ASSERT_NE(ReadWholeFile(folder + "/sweep.csv"), Table("whole"));
    const CommandOutcome resumed = RunInProcess(With(Plan, {"-o", folder, "--resume"}));
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find("2 of 2 networks done before (4 of 4 rows)"), std::string::npos) << resumed.Out;
    EXPECT_EQ(ReadWholeFile(folder + "/sweep.csv"), Table("whole"));
}

TEST_F(EarlierSweepFolder, UnfinishedAndResumedKeepsItsRowsAndRunsTheRest)
{
    const TempDir dir;
    const std::string folder = dir.PathOf("cut");
    fs::copy(Folder("whole"), folder, fs::copy_options::recursive);
    for (const char* result : {"sweep.csv", "sweep.png", "sweep.svg"})
        fs::remove(folder + "/" + result);
    // The second network done, its rows in the order they finished, and the
    // first one's torn by a kill.
    const std::string earlier = EarlierRowsFile(Table("whole"), {3, 2});
    dir.Write("cut/sweep-rows.csv", earlier + "0,qudg:0.7:0.5,cycles,8.0000,7.8");

    const CommandOutcome resumed = RunInProcess(With(Plan, {"-o", folder, "--resume"}));
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find("1 of 2 networks done before (2 of 4 rows)"), std::string::npos) << resumed.Out;
    EXPECT_FALSE(fs::exists(folder + "/sweep-rows.csv"));
    const std::string table = ReadWholeFile(folder + "/sweep.csv");
    EXPECT_EQ(WithoutSeconds(table), WithoutSeconds(Table("whole")));
    // The rows kept from the earlier file, seconds and all.
    const std::vector<std::string> lines = SplitLines(table);
    const std::vector<std::string> whole = SplitLines(Table("whole"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], whole[3]);
    EXPECT_EQ(lines[4], whole[4]);
}

TEST_F(EarlierSweepFolder, ShardsOfEitherOrderMergeToTheSameTable)
{
    const TempDir dir;
    const std::string merged = dir.PathOf("merged");
    const CommandOutcome current = RunInProcess({"sweep-merge", Folder("shard1"), Folder("shard2"), "-o", merged});
    ASSERT_EQ(current.Status, 0) << current.Err;
    const std::string expected = ReadWholeFile(merged + "/sweep.csv");
    EXPECT_EQ(WithoutSeconds(expected), WithoutSeconds(Table("whole")));

    struct Case {
        const char* Name;
        bool FirstEarlier;
        bool SecondEarlier;
    };
    for (const Case& c : {Case{"first earlier", true, false}, Case{"second earlier", false, true},
                          Case{"both earlier", true, true}}) {
        SCOPED_TRACE(c.Name);
        const TempDir shards;
        const std::string first = c.FirstEarlier ? EarlierCopy("shard1", shards) : Folder("shard1");
        const std::string second = c.SecondEarlier ? EarlierCopy("shard2", shards) : Folder("shard2");
        const CommandOutcome outcome = RunInProcess({"sweep-merge", first, second, "-o", shards.PathOf("m")});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(ReadWholeFile(shards.PathOf("m") + "/sweep.csv"), expected);
    }
}
