// Detectors on the command line: detect --detector names the detector in
// every output, sweep --detectors gives one row a detector whose scores are
// those of detect on the same network, and bad choices are a bad command line.
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the program's commands through RunInProcess and judges them by exit status, captured text
// and the files they write. The detect tests run on the sample network, and the rejected command
// lines are a table of cases that each get a fresh folder. The sweep tests share one
// TwoThreadSweeps object built from BenchSweep, and they expect its rows in the order of
// BenchDetectors, so those two lists must change together.
const std::string Sample = std::string(TARVOLEN_SAMPLES) + "/Node_1500 (400x400) holes.txt";

// Compares whole lines, so "Detector: degree:0.8" is not satisfied by a line that merely starts
// that way, such as "Detector: degree:0.85".
bool HasLine(const std::string& text, const std::string& line)
{
    for (const std::string& l : SplitLines(text))
        if (l == line)
            return true;
    return false;
}

}  // namespace

TEST(DetectDetector, TheTextNamesTheDetectorAndWritesNoRunLines)
{
    const CommandOutcome outcome = RunInProcess({"detect", Sample, "--detector", "degree", "--explain"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    // The argument was plain "degree"; the output must carry the name completed with its default
    // threshold.
    EXPECT_TRUE(HasLine(outcome.Out, "Detector: degree:0.8")) << outcome.Out;
    EXPECT_EQ(outcome.Out.find("Click Point"), std::string::npos);
    EXPECT_NE(outcome.Out.find("Node 0: degree "), std::string::npos);
    EXPECT_NE(outcome.Out.find(", score 0."), std::string::npos);
}

TEST(DetectDetector, CyclesNamedGivesTheRunsVerdictsWithItsName)
{
    const CommandOutcome plain = RunInProcess({"detect", Sample, "--json"});
    const CommandOutcome named = RunInProcess({"detect", Sample, "--json", "--detector", "cycles"});
    ASSERT_EQ(named.Status, 0) << named.Err;
    nlohmann::json a = nlohmann::json::parse(plain.Out);
    nlohmann::json b = nlohmann::json::parse(named.Out);
    EXPECT_EQ(b["detector"], "cycles");
    EXPECT_EQ(b["position_aware"], false);
    // The run without --detector must lack the key, which is why it has to be erased from the
    // named run before the two reports can be equal.
    EXPECT_FALSE(a.contains("detector"));
    b.erase("detector");
    b.erase("position_aware");
    EXPECT_EQ(a, b);
}

TEST(DetectDetector, TheJsonAndTheTablesCarryTheDetectorsFlagsAndScores)
{
    const TempDir dir;
    // With --centres all, each of the 1500 nodes is judged, so the report has 1500 details and no
    // table row lacks a score.
    const CommandOutcome outcome = RunInProcess({"detect", Sample, "--json", "--explain", "--detector", "two-hop:0.7",
                                                 "--centres", "all", "--csv", dir.PathOf("nodes.csv"), "--graphml",
                                                 dir.PathOf("net.graphml")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const nlohmann::json report = nlohmann::json::parse(outcome.Out);
    EXPECT_EQ(report["detector"], "two-hop:0.7");
    const nlohmann::json& details = report["details"];
    ASSERT_EQ(details.size(), 1500u);
    std::vector<int> flagged;
    for (const nlohmann::json& d : details) {
        // The cut is strict: a score of 0.69 flags the node, a score of exactly 0.7 does not.
        EXPECT_EQ(d["boundary"].get<bool>(), d["score"].get<double>() < 0.7) << d;
        if (d["boundary"].get<bool>())
            flagged.push_back(d["id"].get<int>());
    }
    // Vector equality also checks order: the boundary list must follow the order of the details.
    EXPECT_EQ(report["boundary"].get<std::vector<int>>(), flagged);
    const std::vector<std::string> csv = SplitLines(ReadWholeFile(dir.PathOf("nodes.csv")));
    // One header line and 1500 node rows.
    ASSERT_EQ(csv.size(), 1501u);
    EXPECT_EQ(csv[0], "id,x,y,degree,judged,boundary,reason,detector,score");
    for (std::size_t k = 1; k < csv.size(); ++k) {
        const std::vector<std::string> f = CsvFields(csv[k]);
        // An assertion, because the fields up to index 8 are read next.
        ASSERT_EQ(f.size(), 9u) << csv[k];
        EXPECT_EQ(f[7], "two-hop:0.7");
        // The score is read back from its printed text, so the number written must still fall on
        // the same side of 0.7 as the flag beside it.
        EXPECT_EQ(f[5] == "true", std::stod(f[8]) < 0.7) << csv[k];
    }
    const std::string graphml = ReadWholeFile(dir.PathOf("net.graphml"));
    EXPECT_NE(graphml.find("<data key=\"detector\">two-hop:0.7</data>"), std::string::npos);
    EXPECT_NE(graphml.find("<data key=\"score\">"), std::string::npos);
}

namespace {

// One rejected command line. Arguments and ErrStart may hold {dir} and {sample}, since the
// temporary folder is known only once the case runs.
struct DetectorReject {
    std::string Name;
    std::vector<std::string> Arguments;
    std::string ErrStart;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const DetectorReject& c) { return out << c.Name; }

class DetectorRejected : public ::testing::TestWithParam<DetectorReject> {};

}  // namespace

TEST_P(DetectorRejected, AsABadCommandLine)
{
    const TempDir dir;
    dir.Write("bad.model", "tarvolen hop-profile model 1\nhops 4\nintercept 1 2\n");
    ExpectRejected(GetParam().Arguments, 2, GetParam().ErrStart, {{"{dir}", dir.Path().string()}, {"{sample}", Sample}});
}

// SweepTwice shows that duplicates are found on completed names: "degree" becomes degree:0.8 and
// so collides with the second entry. In SweepEmptyName the trailing comma counts as a further,
// empty name. The case names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Detectors, DetectorRejected,
    ::testing::Values(
        DetectorReject{"DetectUnknown", {"detect", "{sample}", "--detector", "density"},
                       "tarvolen-cli: --detector: no detector is named \"density\"; the detectors are cycles, degree[:τ]"},
        DetectorReject{"DetectThresholdZero", {"detect", "{sample}", "--detector", "degree:0"},
                       "tarvolen-cli: --detector: degree: the threshold τ must be a positive number, not \"0\""},
        DetectorReject{"DetectRunWithParameter", {"detect", "{sample}", "--detector", "cycles:3"},
                       "tarvolen-cli: --detector: cycles takes no parameter"},
        DetectorReject{"SweepRootsNone", {"sweep", "--degrees", "8", "--detectors", "cycles,hop-extremes:0", "-o", "{dir}"},
                       "tarvolen-cli: --detectors: hop-extremes: the number of roots K must be a whole number"},
        DetectorReject{"SweepTwice", {"sweep", "--degrees", "8", "--detectors", "degree,degree:0.8", "-o", "{dir}"},
                       "tarvolen-cli: --detectors: degree:0.8 is named twice"},
        DetectorReject{"SweepEmptyName", {"sweep", "--degrees", "8", "--detectors", "cycles,", "-o", "{dir}"},
                       "tarvolen-cli: --detectors: no detector is named \"\""},
        DetectorReject{"DetectBadModel", {"detect", "{sample}", "--detector", "hop-profile:{dir}/bad.model"},
                       "tarvolen-cli: --detector: hop-profile: {dir}/bad.model: line 3: a line \"intercept NUMBER\" has 1 "
                       "field after intercept, not 2"},
        DetectorReject{"DetectMissingModel", {"detect", "{sample}", "--detector", "hop-profile:{dir}/none.model"},
                       "tarvolen-cli: --detector: hop-profile: {dir}/none.model: cannot open the hop-profile model: No "
                       "such file or directory"},
        DetectorReject{"DetectModelPathEmpty", {"detect", "{sample}", "--detector", "hop-profile:"},
                       "tarvolen-cli: --detector: hop-profile: MODEL must be the path of a hop-profile model file"},
        DetectorReject{"SweepBadModel",
                       {"sweep", "--degrees", "8", "--detectors", "two-hop,hop-profile:{dir}/bad.model", "-o", "{dir}/out"},
                       "tarvolen-cli: --detectors: hop-profile: {dir}/bad.model: line 3: a line \"intercept NUMBER\""}),
    [](const auto& param) { return param.param.Name; });

namespace {

// Degrees 8 and 12 with two seeds each make four networks. The detector list must stay the last
// element, because the resume test replaces it through back().
const std::vector<std::string> BenchSweep = {"sweep",   "--degrees", "8:12:4", "--seeds", "2",   "--nodes",
                                             "2000",    "--holes",   "2",      "--centres", "300", "--detectors",
                                             "cycles,degree,two-hop:0.9,hop-extremes,hop-profile"};
// The detectors of BenchSweep in the same order, with default parameters filled in as the outputs
// write them: hop-extremes becomes hop-extremes:4.
const std::vector<std::string> BenchDetectors = {"cycles", "degree:0.8", "two-hop:0.9", "hop-extremes:4", "hop-profile"};

// The sweeps are held in a static member, so the tests of the suite read the same results instead
// of each building their own.
class DetectorSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sweeps_ = std::make_unique<TwoThreadSweeps>(BenchSweep); }
    static void TearDownTestSuite() { sweeps_.reset(); }
    static std::string Csv(const char* threads) { return sweeps_->Csv(threads); }
    static std::string Folder(const char* threads) { return sweeps_->Folder(threads); }

    static std::unique_ptr<TwoThreadSweeps> sweeps_;
};

std::unique_ptr<TwoThreadSweeps> DetectorSweep::sweeps_;

}  // namespace

TEST_F(DetectorSweep, OneAndTwoThreadsGiveTheSameTableButForSeconds)
{
    const std::string one = Csv("1");
    // The header plus 2 degrees × 2 seeds × 5 detectors, 21 lines.
    EXPECT_EQ(SplitLines(one).size(), 1u + 2 * 2 * BenchDetectors.size());
    // Running times differ from run to run, so they are removed before the tables are compared.
    EXPECT_EQ(WithoutSeconds(one), WithoutSeconds(Csv("2")));
}

TEST_F(DetectorSweep, TheTableHasADetectorColumnAndEveryNetworkOnceADetector)
{
    const std::vector<std::string> lines = SplitLines(Csv("2"));
    // "detector," has 9 characters and "target_degree," 14, together 23.
    EXPECT_EQ(lines[0].substr(0, 23), "detector,target_degree,");
    for (std::size_t k = 1; k < lines.size(); ++k)
        EXPECT_EQ(CsvFields(lines[k])[0], BenchDetectors[(k - 1) % BenchDetectors.size()]) << lines[k];
    const nlohmann::json record = nlohmann::json::parse(ReadWholeFile(Folder("2") + "/sweep-plan.json"));
    EXPECT_EQ(record["detectors"].get<std::vector<std::string>>(), BenchDetectors);
}

// Each detector's row is the network "generate" makes, judged by "detect
// --detector" and scored against its truth file.
TEST_F(DetectorSweep, EachRowIsDetectWithThatDetectorOnTheSameNetwork)
{
    const std::vector<std::string> lines = SplitLines(Csv("2"));
    // The last network's rows, one a detector.
    for (std::size_t k = lines.size() - BenchDetectors.size(); k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        ASSERT_EQ(f.size(), 19u) << lines[k];
        const TempDir dir;
        const std::string net = dir.PathOf("net.txt");
        const std::string truth = dir.PathOf("truth.json");
        // Seed, side length and node count come from the row itself; the side serves as both width
        // and height. The hole count here and the 300 centres below are not read from the row and
        // must match BenchSweep.
        const CommandOutcome made = RunInProcess({"generate", "--nodes", f[5], "--width", f[4], "--height", f[4], "--holes",
                                                  "2", "--seed", f[3], "-o", net, "--truth", truth});
        ASSERT_EQ(made.Status, 0) << made.Err;
        // The row's completed detector name is passed back as the argument, so it must be accepted
        // in that form.
        const CommandOutcome scored = RunInProcess(
            {"detect", net, "--json", "--score", "--truth", truth, "--centres", "300", "--detector", f[0]});
        ASSERT_EQ(scored.Status, 0) << scored.Err;
        const nlohmann::json report = nlohmann::json::parse(scored.Out);
        EXPECT_EQ(report["detector"], f[0]);
        const nlohmann::json& s = report["score"];
        const std::vector<std::string> expected = ScoreCounts(s);
        // Columns 6 to 14 hold the nine counts, compared as text with those of the detect report.
        EXPECT_EQ(std::vector<std::string>(f.begin() + 6, f.begin() + 15), expected) << lines[k];
    }
}

TEST_F(DetectorSweep, AResumeWithOtherDetectorsIsRefused)
{
    std::vector<std::string> arguments = BenchSweep;
    arguments.back() = "cycles,degree";
    arguments.insert(arguments.end(), {"--resume", "-o", Folder("1")});
    // The command line itself is valid, so the refusal exits with 1, not with the 2 of a bad
    // command line. The message gives the folder's list first, and both lists with defaults filled
    // in.
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Err.find("--detectors is cycles,degree:0.8,two-hop:0.9,hop-extremes:4,hop-profile there and "
                               "cycles,degree:0.8"),
              std::string::npos)
        << outcome.Err;
}
