// The sweep command: calibrated networks, the same table whatever the
// thread count, rows that are the networks "generate" makes and "detect
// --score" scores, and its rejections.
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include "cli/CommandLine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window's 121 centres, as detect judges by default.
const std::vector<std::string> SmallSweep = {"sweep", "--degrees", "8:16:4", "--seeds", "3", "--nodes", "2500", "--holes", "2",
                                             "--centres", "121"};

// The sweeps are run once for the suite and shared, since they are the slow part. The tests only
// read the tables and folders, which keeps them independent of the order they run in.
class SweepRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sweeps_ = std::make_unique<TwoThreadSweeps>(SmallSweep); }
    // Resetting here destroys the shared sweeps when the last test is done, not at program exit.
    static void TearDownTestSuite() { sweeps_.reset(); }
    static std::string Csv(const char* threads) { return sweeps_->Csv(threads); }
    static std::string Folder(const char* threads) { return sweeps_->Folder(threads); }

    static std::unique_ptr<TwoThreadSweeps> sweeps_;
};

std::unique_ptr<TwoThreadSweeps> SweepRun::sweeps_;

}  // namespace

TEST_F(SweepRun, OneAndTwoThreadsGiveTheSameTableButForSeconds)
{
    const std::string one = Csv("1");
    // The header, and then a row for each of the degrees 8, 12 and 16 with each of three seeds: 10
    // lines.
    EXPECT_EQ(SplitLines(one).size(), 1u + 3 * 3);
    // The time taken differs from run to run, so that column is dropped before the texts are
    // compared. Everything else must match, the order of the rows included.
    EXPECT_EQ(WithoutSeconds(one), WithoutSeconds(Csv("2")));
}

TEST_F(SweepRun, EveryNetworkLiesWithinTwoPercentOfItsTarget)
{
    const std::vector<std::string> lines = SplitLines(Csv("2"));
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        ASSERT_EQ(f.size(), 18u) << lines[k];
        const double target = std::stod(f[0]);
        const double degree = std::stod(f[1]);
        // Field 0 is the degree asked for and field 1 the one measured. For a target of 8 the
        // tolerance is 0.16, so 7.84 to 8.16 passes.
        EXPECT_LE(std::fabs(degree - target), 0.02 * target) << lines[k];
    }
}

// A row is the network "generate" makes from its side and seed, judged and
// scored as "detect --score --truth" does.
TEST_F(SweepRun, RowsAreTheNetworksGenerateMakesAndDetectScores)
{
    const std::vector<std::string> lines = SplitLines(Csv("2"));
    // The first and the last row stand for the table, as each one costs a generate and a detect
    // run.
    for (const std::size_t k : {std::size_t{1}, lines.size() - 1}) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        const TempDir dir;
        const std::string net = dir.PathOf("net.txt");
        const std::string truth = dir.PathOf("truth.json");
        // The row supplies the seed, the side and the node count in fields 2, 3 and 4, and the
        // side serves as both width and height. The number of holes is not taken from the row, so
        // it has to stay the same as in SmallSweep.
        const CommandOutcome made = RunInProcess({"generate", "--nodes", f[4], "--width", f[3], "--height", f[3], "--holes",
                                                  "2", "--seed", f[2], "-o", net, "--truth", truth});
        ASSERT_EQ(made.Status, 0) << made.Err;
        // No --centres is given: detect's default of 121 is what SmallSweep asks for. If either
        // changed, the counts below would differ.
        const CommandOutcome scored = RunInProcess({"detect", net, "--json", "--score", "--truth", truth});
        ASSERT_EQ(scored.Status, 0) << scored.Err;
        const nlohmann::json report = nlohmann::json::parse(scored.Out);
        char degree[32];
        // The table holds rounded text, so the report's degree is printed with the same four
        // decimals and compared as text.
        std::snprintf(degree, sizeof degree, "%.4f", report["average_degree"].get<double>());
        EXPECT_EQ(f[1], degree);
        const nlohmann::json& s = report["score"];
        const std::vector<std::string> expected = ScoreCounts(s);
        // Fields 5 to 13 are the nine counts, as the end of the range is exclusive. Precision
        // follows in field 14, with six decimals.
        EXPECT_EQ(std::vector<std::string>(f.begin() + 5, f.begin() + 14), expected) << lines[k];
        std::snprintf(degree, sizeof degree, "%.6f", s["precision"].get<double>());
        EXPECT_EQ(f[14], degree);
    }
}

TEST_F(SweepRun, DrawsThePlotAsPngAndSvg)
{
    for (const char* name : {"sweep.png", "sweep.svg"}) {
        const std::filesystem::path plot = Folder("2") + "/" + name;
        ASSERT_TRUE(std::filesystem::exists(plot)) << plot;
        // A minimum size tells a drawn plot from an empty or barely started file, without fixing
        // its exact bytes.
        EXPECT_GT(std::filesystem::file_size(plot), 10000u) << plot;
    }
    // Labels can be searched for only in the SVG, which keeps them as text.
    const std::string svg = ReadWholeFile(Folder("2") + "/sweep.svg");
    for (const char* text : {"precision", "recall", "F1", "average degree"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

namespace {

struct SweepReject {
    std::string Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string ErrStart;
};

const SweepReject SweepRejects[] = {
    {"DegreesBackwards", {"sweep", "--degrees", "30:6:2", "-o", "{dir}"}, 2, "tarvolen-cli: --degrees"},
    {"DegreesNotNumbers", {"sweep", "--degrees", "6:x:2", "-o", "{dir}"}, 2, "tarvolen-cli: --degrees"},
    {"ShardBeyondCount", {"sweep", "--degrees", "8", "--shard", "3/2", "-o", "{dir}"}, 2, "tarvolen-cli: --shard"},
    {"ShardNotAFraction", {"sweep", "--degrees", "8", "--shard", "2", "-o", "{dir}"}, 2, "tarvolen-cli: --shard"},
    {"ShardsTooMany", {"sweep", "--degrees", "8", "--shard", "1/20000000", "-o", "{dir}"}, 2, "tarvolen-cli: --shard: at most"},
    {"NoOutput", {"sweep", "--degrees", "8"}, 2, "tarvolen-cli: --output is required"},
    // Two nodes cannot have an average degree of 30.
    {"DegreeOutOfReach", {"sweep", "--degrees", "30", "--nodes", "2", "--seeds", "1", "-o", "{dir}"}, 1,
     "tarvolen-cli: --degrees: a degree of 30 cannot be reached with 2 nodes: each has at most 1 neighbours\n"},
    // Told for the degree, not for the holes, and before any network.
    {"DegreeBeyondTheNodes", {"sweep", "--degrees", "6:50:2", "--nodes", "10", "-o", "{dir}"}, 1,
     "tarvolen-cli: --degrees: a degree of 10 cannot be reached with 10 nodes: each has at most 9 neighbours\n"},
    {"DegreeBetweenSteps", {"sweep", "--degrees", "0.001", "--nodes", "100", "-o", "{dir}"}, 1,
     "tarvolen-cli: --degrees: a degree of 0.001 cannot be measured with 100 nodes"},
    {"DegreeTooSparse", {"sweep", "--degrees", "1e-300", "-o", "{dir}"}, 1, "tarvolen-cli: --degrees: a degree of 1e-300 cannot be measured"},
    {"SeedsNone", {"sweep", "--degrees", "8", "--seeds", "0", "-o", "{dir}"}, 2, "tarvolen-cli: --seeds: must be at least 1, not 0\n"},
    {"NodesTooFew", {"sweep", "--degrees", "8", "--nodes", "1", "-o", "{dir}"}, 2, "tarvolen-cli: --nodes: must be at least 2, not 1\n"},
    {"HolesNegative", {"sweep", "--degrees", "8", "--holes", "-2", "-o", "{dir}"}, 2, "tarvolen-cli: --holes: must be at least 0, not -2\n"},
    {"OutputEmpty", {"sweep", "--degrees", "8", "-o", ""}, 2, "tarvolen-cli: --output: the path is empty\n"},
    {"MergeEmpty", {"sweep-merge", "", "-o", "{dir}/merged"}, 2, "tarvolen-cli: DIR: the path is empty\n"},
    {"MergeNothing", {"sweep-merge", "{dir}/none", "-o", "{dir}/merged"}, 1, "tarvolen-cli: {dir}/none: no such folder"},
    {"DegreesTwoParts", {"sweep", "--degrees", "6:30", "-o", "{dir}"}, 2, "tarvolen-cli: --degrees: expected FROM:TO:STEP or one degree"},
    // Too many steps to count, and too many to hold.
    {"DegreesUncountable", {"sweep", "--degrees", "1:1e308:1e-300", "-o", "{dir}"}, 2, "tarvolen-cli: --degrees: at most"},
    {"DegreesTooMany", {"sweep", "--degrees", "6:7:0.0000001", "-o", "{dir}"}, 2, "tarvolen-cli: --degrees: at most"},
    {"GridTooLarge", {"sweep", "--degrees", "6:30:1", "--seeds", "1000000", "-o", "{dir}"}, 1, "tarvolen-cli: sweep: the grid of 25000000"},
    {"ThreadsTooMany", {"sweep", "--degrees", "8", "--threads", "5000", "-o", "{dir}"}, 2, "tarvolen-cli: --threads"},
    {"RangeNotANumber", {"sweep", "--degrees", "8", "--range", "nan", "-o", "{dir}"}, 2, "tarvolen-cli: --range"},
    // The networks are scored at the range, which the exact α test must take.
    {"RangeNotExact", {"sweep", "--degrees", "8", "--range", "18.3", "-o", "{dir}"}, 2, "tarvolen-cli: --range: the radius 18.3 "},
};

class SweepRejected : public ::testing::TestWithParam<SweepReject> {};

}  // namespace

TEST_P(SweepRejected, WithAMessage)
{
    const SweepReject& c = GetParam();
    const TempDir dir;
    // The placeholder is filled in with a folder that exists, so a complaint about a missing
    // folder can concern only the path "none" below it.
    ExpectRejected(c.Arguments, c.Status, c.ErrStart, {{"{dir}", dir.Path().string()}});
}

INSTANTIATE_TEST_SUITE_P(Sweep, SweepRejected, ::testing::ValuesIn(SweepRejects),
                         [](const auto& param) { return param.param.Name; });

// The progress line goes to the error stream only when the caller says it
// is a terminal, is rewritten in place, and ends with a line break once
// every network is done; piped or logged, the stream stays empty.
TEST(SweepProgress, OnlyForATerminal)
{
    const TempDir dir;
    // The same sweep is run both ways, so the flag is the only difference that can explain what
    // appears on the error stream.
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "not a terminal");
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        // The command line is called directly because the test has to set the terminal flag
        // itself. Each run writes to its own folder, so the second does not meet the files of the
        // first.
        const int status = RunCommandLine({"sweep", "--degrees", "10", "--seeds", "3", "--nodes", "500", "--holes", "0",
                                           "-o", dir.PathOf(terminal ? "t" : "p")},
                                          in, out, err, terminal);
        ASSERT_EQ(status, 0) << err.str();
        if (!terminal) {
            EXPECT_EQ(err.str(), "");
            continue;
        }
        const std::string progress = err.str();
        // One degree with three seeds makes three networks. Each step begins with a carriage
        // return, which is what lets a terminal write it over the one before.
        for (const char* step : {"\rsweep: 1/3 networks, ", "\rsweep: 2/3 networks, ", "\rsweep: 3/3 networks, "})
            EXPECT_NE(progress.find(step), std::string::npos) << step << " in " << progress;
        EXPECT_NE(progress.find(" s left"), std::string::npos) << progress;
        EXPECT_EQ(progress.back(), '\n');
        // Together with the check on the last character, a count of one shows that no line break
        // comes between the steps.
        EXPECT_EQ(std::count(progress.begin(), progress.end(), '\n'), 1);
    }
}

namespace {

// Three networks, each judged by two detectors: six rows.
const std::vector<std::string> DetectorSweep = {"sweep", "--degrees", "10", "--seeds", "3", "--nodes", "400", "--holes",
                                                "0", "--detectors", "cycles,degree"};

// Runs the sweep once as a whole and once as two shards, and keeps the results for the suite.
// Tests that need to change something write to folders of their own and leave these as they are.
class SweepCounts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist first, as the paths of all three runs are built from it.
        dir_ = std::make_unique<TempDir>();
        // Only this run claims a terminal, so its error text holds the progress that
        // TheProgressCountsNetworks reads.
        whole_ = Run(With(DetectorSweep, {"-o", dir_->PathOf("whole")}), true);
        for (const char* shard : {"1", "2"})
            Run(With(DetectorSweep, {"--shard", std::string(shard) + "/2", "-o", dir_->PathOf(shard)}), false);
    }
    static void TearDownTestSuite() { dir_.reset(); }

    struct Told {
        std::string Out;
        std::string Err;
    };

    // Both streams are returned even when the status is wrong: that is recorded as a failure, and
    // the caller goes on with what was printed.
    static Told Run(const std::vector<std::string>& arguments, bool terminal)
    {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(arguments, in, out, err, terminal), 0) << err.str();
        return {out.str(), err.str()};
    }

    static std::unique_ptr<TempDir> dir_;
    static Told whole_;
};

std::unique_ptr<TempDir> SweepCounts::dir_;
SweepCounts::Told SweepCounts::whole_;

}  // namespace

TEST_F(SweepCounts, TheTableIsToldInNetworksAndRows)
{
    // Three networks, each judged by two detectors, give six rows after the header. The message
    // has to tell these two numbers apart.
    ASSERT_EQ(SplitLines(ReadWholeFile(dir_->PathOf("whole") + "/sweep.csv")).size(), 1u + 6);
    EXPECT_EQ(SplitLines(whole_.Out).at(0), "Sweep of 3 networks (6 rows, one for each of 2 detectors) written to " +
                                                dir_->PathOf("whole") + "/sweep.csv");
}

// The summary's figures are the table's: each detector's mean F1 over the seeds.
TEST_F(SweepCounts, EndsWithEachDetectorsF1HavingJudgedEveryNode)
{
    const std::vector<std::string> lines = SplitLines(whole_.Out);
    // Four lines are needed for the fixed indexes below: the message on the table, the heading and
    // one line for each detector.
    ASSERT_GE(lines.size(), 4u) << whole_.Out;
    EXPECT_EQ(lines[1], "F1 at degree 10 (mean over 3 seeds):");
    const std::vector<std::string> table = SplitLines(ReadWholeFile(dir_->PathOf("whole") + "/sweep.csv"));
    const std::vector<std::string> header = CsvFields(table.at(0));
    // Columns are found by name, so the test does not depend on their order. A name that is
    // missing gives the header's length, and at() then throws instead of reading a wrong field.
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // The lines follow the order given to --detectors. The second is listed as "degree:0.8"
    // although the option said only "degree", and the table uses the longer name too.
    for (const auto& [line, detector] : {std::pair{2, "cycles"}, std::pair{3, "degree:0.8"}}) {
        double sum = 0.0;
        // Adds up the F1 of this detector's rows only. There is one for each of the three seeds,
        // hence the division by 3 below.
        for (std::size_t k = 1; k < table.size(); ++k)
            if (const std::vector<std::string> row = CsvFields(table[k]); row.at(column("detector")) == detector)
                sum += std::stod(row.at(column("f1")));
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.3f", sum / 3);
        // Names are padded to 12 characters so that the figures line up: "cycles" gets six spaces
        // and "degree:0.8" gets two.
        EXPECT_EQ(lines[static_cast<std::size_t>(line)], "  " + std::string(detector) +
                                                             std::string(12 - std::string(detector).size(), ' ') + expected);
    }
    // A sweep judges every node unless told otherwise, and so says nothing of it.
    for (std::size_t k = 1; k < table.size(); ++k)
        EXPECT_EQ(CsvFields(table[k]).at(column("judged")), CsvFields(table[k]).at(column("nodes"))) << table[k];
    EXPECT_EQ(whole_.Out.find("judged"), std::string::npos) << whole_.Out;
}

TEST_F(SweepCounts, TheProgressCountsNetworks)
{
    for (const char* step : {"\rsweep: 1/3 networks, ", "\rsweep: 2/3 networks, ", "\rsweep: 3/3 networks, "})
        EXPECT_NE(whole_.Err.find(step), std::string::npos) << step << " in " << whole_.Err;
    // Counting rows as networks would give a total of 6, which must not appear at any step.
    EXPECT_EQ(whole_.Err.find("/6 networks"), std::string::npos) << whole_.Err;
}

// A kill between the two rows of a network leaves it part done: it is not
// counted as done, and its row left is run.
TEST_F(SweepCounts, AResumeCountsTheNetworksWhoseRowsAreAllDone)
{
    const std::string folder = dir_->PathOf("cut");
    // The cut is made in a copy, because the whole sweep is still needed for comparison here and
    // by other tests.
    std::filesystem::copy(dir_->PathOf("whole"), folder);
    const std::vector<std::string> table = SplitLines(ReadWholeFile(folder + "/sweep.csv"));
    // The file of finished rows has the table's columns with the row's index in front, so both the
    // header and the rows are extended by one field.
    std::string rows = "index," + table[0] + "\n";
    // Rows 0 and 1 complete the first network, and row 2 is only half of the second. That is 3 of
    // 6 rows but 1 of 3 networks.
    for (std::size_t k = 0; k < 3; ++k)
        rows += std::to_string(k) + "," + table[k + 1] + "\n";
    // With the final table gone and only the rows file in its place, the folder looks like that of
    // a sweep that was stopped.
    std::filesystem::remove(folder + "/sweep.csv");
    dir_->Write("cut/sweep-rows.csv", rows);
    const Told resumed = Run(With(DetectorSweep, {"--resume", "-o", folder}), false);
    EXPECT_EQ(SplitLines(resumed.Out).at(0),
              "Resuming the sweep in " + folder + ": 1 of 3 networks done before (3 of 6 rows)");
    // The finished table must be the uninterrupted one but for the seconds, so no row may be lost,
    // doubled or out of place.
    EXPECT_EQ(WithoutSeconds(ReadWholeFile(folder + "/sweep.csv")), WithoutSeconds(ReadWholeFile(dir_->PathOf("whole") + "/sweep.csv")));

    // A second resume finds every row done and says so, which shows that the first one left the
    // folder in a state that can be resumed again.
    const Told finished = Run(With(DetectorSweep, {"--resume", "-o", folder}), false);
    EXPECT_EQ(SplitLines(finished.Out).at(0),
              "Resuming the sweep in " + folder + ": 3 of 3 networks done before (6 of 6 rows)");
}

TEST_F(SweepCounts, AMergeIsToldInNetworksAndRows)
{
    // Merges the two shards made in SetUpTestSuite into a new folder.
    const Told merged = Run({"sweep-merge", dir_->PathOf("1"), dir_->PathOf("2"), "-o", dir_->PathOf("m")}, false);
    // The whole output is compared, so this line must be the only one. The shards together have to
    // give the same three networks and six rows as the undivided sweep.
    EXPECT_EQ(merged.Out, "Merged 3 networks (6 rows, one for each of 2 detectors) into " + dir_->PathOf("m") +
                              "/sweep.csv\n");
}
