// sweep-merge knows the whole: shards of one plan, each once, none missing
// (or --partial, said so), never into a folder it reads.
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the command line in-process on small real sweeps and compares the merged tables, records
// and plots with those of one sweep run whole. The sweeps are made once per test suite in a shared
// temporary folder, which the tests read as merge inputs, while accepted merges write to a folder
// of the test's own. Refusals come from a table of cases with placeholders, filled in once the
// folders exist. The last test builds its own shards, since it needs more shards than networks.
// This plan has degrees 10 and 12 with two seeds each: 4 networks, 2 to a shard.
const std::vector<std::string> Plan = {"sweep", "--degrees", "10:12:2", "--seeds", "2", "--nodes", "500", "--holes", "0"};


// One whole sweep and its two shards, another plan's second shard, and
// copies: of the first shard, of it without its record, and of the second
// with the rows of an unfinished sweep.
class SweepShards : public ::testing::Test {
protected:
    // Runs once for each suite that uses this fixture, so again for the refusal cases derived from
    // it, each time with a new folder. Order matters: the copies need a1 and a2 finished.
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        Run(With(Plan, {"-o", Folder("whole")}));
        Run(With(Plan, {"--shard", "1/2", "-o", Folder("a1")}));
        Run(With(Plan, {"--shard", "2/2", "-o", Folder("a2")}));
        std::vector<std::string> other = With(Plan, {"--shard", "2/2", "-o", Folder("b2")});
        // Index 6 is the value after --nodes in Plan, so reordering Plan means changing this
        // index. The shard number stays 2/2, which leaves the plan as the only reason not to join
        // b2 with a1.
        other[6] = "600";  // --nodes
        Run(other);
        fs::copy(Folder("a1"), Folder("copy1"), fs::copy_options::recursive);
        fs::copy(Folder("a1"), Folder("old"), fs::copy_options::recursive);
        fs::remove(Folder("old") + "/sweep-plan.json");
        fs::copy(Folder("a2"), Folder("unfinished"), fs::copy_options::recursive);
        // A header alone is enough to mark the folder as unfinished: "index," and then the column
        // names of the finished table. The record and sweep.csv copied from a2 stay beside it.
        dir_->Write("unfinished/sweep-rows.csv", "index," + SplitLines(ReadWholeFile(Folder("a2") + "/sweep.csv"))[0] + "\n");
    }
    static void TearDownTestSuite() { delete dir_; }

    // ASSERT_EQ needs a function returning void, and its failure leaves only this function, not
    // the caller.
    static void Run(const std::vector<std::string>& arguments)
    {
        const CommandOutcome outcome = RunInProcess(arguments);
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    }

    static std::string Folder(const std::string& name) { return dir_->PathOf(name); }

    // Static because the suite-wide set-up has no test object to keep it in. Tests share its
    // contents, so one that changed a folder here would change the input of those after it.
    static TempDir* dir_;
};

TempDir* SweepShards::dir_ = nullptr;

}  // namespace

TEST_F(SweepShards, MergedIsTheWholeSweepWithItsRecord)
{
    EXPECT_FALSE(fs::exists(Folder("a1") + "/sweep.png"));  // a slice draws no plot
    const TempDir out;
    // The second shard is given first, so the comparison with the whole table also shows that rows
    // follow the grid and not the order of the arguments.
    const CommandOutcome merged = RunInProcess({"sweep-merge", Folder("a2"), Folder("a1"), "-o", out.PathOf("m")});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(merged.Out, "Merged 4 networks into " + out.PathOf("m") + "/sweep.csv\n");
    // The whole sweep and the shards were separate runs, so their timings differ and are left out
    // of the comparison.
    EXPECT_EQ(WithoutSeconds(ReadWholeFile(out.PathOf("m") + "/sweep.csv")),
              WithoutSeconds(ReadWholeFile(Folder("whole") + "/sweep.csv")));
    // Shard 1/1 of the same plan: the record of the one sweep.
    EXPECT_EQ(RecordIn(out.PathOf("m")), RecordIn(Folder("whole")));
    EXPECT_EQ(RecordIn(out.PathOf("m"))["shards"], nlohmann::json::array({1}));
    const std::string svg = ReadWholeFile(out.PathOf("m") + "/sweep.svg");
    EXPECT_EQ(svg.find("partial"), std::string::npos);
    EXPECT_TRUE(fs::exists(out.PathOf("m") + "/sweep.png"));
}

TEST_F(SweepShards, PartialMergeSaysSo)
{
    const TempDir out;
    const CommandOutcome merged = RunInProcess({"sweep-merge", Folder("a1"), "--partial", "-o", out.PathOf("p")});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(merged.Out, "Merged 2 networks into " + out.PathOf("p") + "/sweep.csv (partial: shards 1 of 2)\n");
    // Compared byte for byte, timings included: a merge takes over the rows of the shard and runs
    // no network again.
    EXPECT_EQ(ReadWholeFile(out.PathOf("p") + "/sweep.csv"), ReadWholeFile(Folder("a1") + "/sweep.csv"));
    const nlohmann::json record = RecordIn(out.PathOf("p"));
    EXPECT_EQ(record["partial"], true);
    EXPECT_EQ(record["shard_count"], 2);
    EXPECT_EQ(record["shards"], nlohmann::json::array({1}));
    EXPECT_EQ(record["nodes"], 500);
    const std::string svg = ReadWholeFile(out.PathOf("p") + "/sweep.svg");
    EXPECT_NE(svg.find("(partial: shards 1 of 2)"), std::string::npos);

    // The partial merge and the shard it lacks make the whole.
    const CommandOutcome whole = RunInProcess({"sweep-merge", out.PathOf("p"), Folder("a2"), "-o", out.PathOf("w")});
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    EXPECT_EQ(RecordIn(out.PathOf("w")), RecordIn(Folder("whole")));
}

// Every shard there, and --partial given anyway: the whole, not partial.
TEST_F(SweepShards, PartialWithEveryShardIsWhole)
{
    const TempDir out;
    // The flag stands before the folders to show that it takes no value: if it swallowed a1, shard
    // 1 would be absent and the record would differ.
    const CommandOutcome merged = RunInProcess({"sweep-merge", "--partial", Folder("a1"), Folder("a2"), "-o", out.PathOf("m")});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(RecordIn(out.PathOf("m")), RecordIn(Folder("whole")));
}

namespace {

// One refused command line. {dir} and {out} are replaced in the folders, the output and the
// message when the test runs, because this table is built before any temporary folder exists.
struct MergeRefusal {
    std::string Name;
    std::vector<std::string> Folders;
    std::string Output;  // {out}: a fresh folder
    // 1 where the inputs cannot be merged, 2 where the output would overwrite an input.
    int Status;
    // Compared as a prefix, so a case may give just the part of the message that matters.
    std::string ErrStart;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const MergeRefusal& c, std::ostream* os) { *os << c.Name; }
};

// AShardTwice also gives shard 2, so that the duplicate is the only fault. copy1/../a1/ names a1
// by another path, which a plain comparison of texts would miss. OutputIsAnUnfinishedInput expects
// 2 and not 1: the check of the output comes before the unfinished rows are reported.
const MergeRefusal MergeRefusals[] = {
    {"DifferentPlans", {"{dir}/a1", "{dir}/b2"}, "{out}", 1,
     "tarvolen-cli: sweep-merge: {dir}/a1 and {dir}/b2 are sweeps of different plans: --nodes is 500 in {dir}/a1 and "
     "600 in {dir}/b2\n"},
    {"AShardTwice", {"{dir}/a1", "{dir}/a2", "{dir}/a1"}, "{out}", 1,
     "tarvolen-cli: sweep-merge: shard 1 of 2 is given twice: {dir}/a1 and {dir}/a1\n"},
    {"AShardTwiceByTwoNames", {"{dir}/a1", "{dir}/copy1", "{dir}/a2"}, "{out}", 1,
     "tarvolen-cli: sweep-merge: shard 1 of 2 is given twice: {dir}/a1 and {dir}/copy1\n"},
    {"AShardMissing", {"{dir}/a1"}, "{out}", 1,
     "tarvolen-cli: sweep-merge: shard 2 of 2 is missing; --partial merges the shards there are\n"},
    {"NoRecord", {"{dir}/a2", "{dir}/old"}, "{out}", 1, "tarvolen-cli: {dir}/old: holds no plan record (sweep-plan.json)"},
    {"Unfinished", {"{dir}/a1", "{dir}/unfinished"}, "{out}", 1,
     "tarvolen-cli: {dir}/unfinished: holds an unfinished sweep (sweep-rows.csv): finish it with sweep --resume first\n"},
    // Its sweep.csv is an input.
    {"OutputIsAnInput", {"{dir}/a1", "{dir}/a2"}, "{dir}/a2", 2,
     "tarvolen-cli: --output ({dir}/a2/sweep.csv) would overwrite its input DIR ({dir}/a2/sweep.csv)\n"},
    {"OutputIsAnInputByAnotherName", {"{dir}/a1", "{dir}/a2"}, "{dir}/copy1/../a1/", 2, "tarvolen-cli: --output ("},
    {"OutputIsAnUnfinishedInput", {"{dir}/a1", "{dir}/unfinished"}, "{dir}/unfinished", 2, "tarvolen-cli: --output ("},
};

// Takes the parameter through WithParamInterface because SweepShards already derives from Test;
// TestWithParam would bring in a second Test base.
class SweepMergeRefused : public SweepShards, public ::testing::WithParamInterface<MergeRefusal> {};

// Name and content of each entry directly in the folder, for comparing it before and after a
// command.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), ReadWholeFile(entry.path().string()));
    // Directory iteration has no specified order, so two listings compare equal only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST_P(SweepMergeRefused, WithAMessageAndNothingWritten)
{
    const MergeRefusal& c = GetParam();
    const TempDir out;
    const std::vector<std::pair<std::string, std::string>> values = {{"{dir}", dir_->Path().string()},
                                                                     {"{out}", out.PathOf("m")}};
    std::vector<std::string> arguments{"sweep-merge"};
    for (const std::string& folder : c.Folders)
        arguments.push_back(Substituted(folder, values));
    arguments.insert(arguments.end(), {"-o", Substituted(c.Output, values)});
    // Taken before the command runs. Where the output is one of the input folders, {out} is never
    // used, and these snapshots are what would show a write.
    const auto before = Files(Folder("a1"));
    const auto unfinished = Files(Folder("unfinished"));
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
    const std::string start = Substituted(c.ErrStart, values);
    // substr stops at the end of a shorter text, so an empty error output fails the comparison
    // instead of throwing.
    EXPECT_EQ(outcome.Err.substr(0, start.size()), start) << outcome.Err;
    EXPECT_FALSE(fs::exists(out.PathOf("m") + "/sweep.csv"));
    EXPECT_FALSE(fs::exists(out.PathOf("m") + "/sweep-plan.json"));
    EXPECT_EQ(Files(Folder("a1")), before);
    EXPECT_EQ(Files(Folder("unfinished")), unfinished);
}

// The case's name becomes the end of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Merge, SweepMergeRefused, ::testing::ValuesIn(MergeRefusals),
                         [](const auto& param) { return param.param.Name; });

// A shard beyond the end of the grid holds no network, still writes its
// record and its table's header, and completes a merge.
TEST(SweepEmptyShard, WritesItsRecordAndJoinsTheMerge)
{
    const TempDir dir;
    // One degree and two seeds make 2 networks, which leaves nothing for the third of three
    // shards.
    const std::vector<std::string> two = {"sweep", "--degrees", "10", "--seeds", "2", "--nodes", "400", "--holes", "0"};
    for (const char* shard : {"1", "2", "3"}) {
        const CommandOutcome outcome = RunInProcess(With(two, {"--shard", std::string(shard) + "/3", "-o", dir.PathOf(shard)}));
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    }
    EXPECT_EQ(ReadWholeFile(dir.PathOf("3") + "/sweep.csv"), SplitLines(ReadWholeFile(dir.PathOf("1") + "/sweep.csv"))[0] + "\n");
    const nlohmann::json record = RecordIn(dir.PathOf("3"));
    EXPECT_EQ(record["shard_count"], 3);
    EXPECT_EQ(record["shards"], nlohmann::json::array({3}));
    EXPECT_EQ(record["nodes"], 400);
    EXPECT_FALSE(fs::exists(dir.PathOf("3") + "/sweep-rows.csv"));

    // Both networks are present here, yet the merge is refused: completeness is counted in shards,
    // not in rows.
    const CommandOutcome incomplete = RunInProcess({"sweep-merge", dir.PathOf("1"), dir.PathOf("2"), "-o", dir.PathOf("m")});
    EXPECT_EQ(incomplete.Status, 1);
    EXPECT_NE(incomplete.Err.find("shard 3 of 3 is missing"), std::string::npos) << incomplete.Err;
    // The empty shard comes first, so the merge must cope with a table that has a header and no
    // rows before it has read any row.
    const CommandOutcome merged =
        RunInProcess({"sweep-merge", dir.PathOf("3"), dir.PathOf("1"), dir.PathOf("2"), "-o", dir.PathOf("m")});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    // The header and one row for each of the 2 networks.
    EXPECT_EQ(SplitLines(ReadWholeFile(dir.PathOf("m") + "/sweep.csv")).size(), 3u);
}
