// sweep --curve: each curve row is detect --detector NAME:τ --score on the
// same network, the row at a detector's own threshold is its sweep.csv row,
// and bad thresholds or combinations are a bad command line.
#include "support/CommandRun.h"
#include "support/Fixtures.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Two networks, the Run and two scored detectors, three thresholds.
const std::vector<std::string> CurveSweep = {"sweep",   "--degrees", "8:12:4",  "--seeds",     "1",
                                             "--nodes", "1000",      "--holes", "2",           "--centres",
                                             "all",     "--detectors", "cycles,degree,two-hop:0.75", "--curve",
                                             "0.5:1:0.25"};

// The sweep runs once for the whole suite, and its folder and outcome are kept in statics that the
// tests only read, so they can run in any order. Each test asserts the status first, because
// without a finished sweep there would be no tables worth comparing.
class CurveCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<TempDir>();
        std::vector<std::string> arguments = CurveSweep;
        // The folder has to exist before this line, since its path becomes the sweep's output
        // argument.
        arguments.insert(arguments.end(), {"--threads", "2", "-o", folder_->Path().string()});
        outcome_ = RunInProcess(arguments);
    }
    // Lets the folder go at the end of the suite instead of at static destruction, so no test may
    // use folder_ after this.
    static void TearDownTestSuite() { folder_.reset(); }

    // Dereferences folder_, so it works only between the suite's set-up and tear-down.
    static std::vector<std::string> Lines(const char* file) { return SplitLines(ReadWholeFile(folder_->PathOf(file))); }

    static std::unique_ptr<TempDir> folder_;
    static CommandOutcome outcome_;
};

std::unique_ptr<TempDir> CurveCommand::folder_;
CommandOutcome CurveCommand::outcome_;

}  // namespace

TEST_F(CurveCommand, WritesARowANetworkDetectorAndThresholdInGridOrder)
{
    ASSERT_EQ(outcome_.Status, 0) << outcome_.Err;
    const std::vector<std::string> lines = Lines("curve.csv");
    // One header, then two networks (degrees 8 and 12, one seed) times two detectors times three
    // thresholds: 13 lines. The sweep also names cycles, which has no score and so no rows here.
    ASSERT_EQ(lines.size(), 1u + 2 * 2 * 3);
    // The tests below pick columns by position, so this header pins them: 4 to 6 are seed, side
    // and nodes, 7 to 15 are the counts from judged to interior, and 16 and 17 are precision and
    // recall.
    EXPECT_EQ(lines[0], "detector,threshold,target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,"
                        "truth_plus,found,accepted,false_alarms,missed,interior,precision,recall");
    // The sweep names two-hop:0.75, but a curve row carries the bare name, because the threshold
    // has its own column.
    const std::vector<std::string> detectors = {"degree", "two-hop"};
    // 0.5:1:0.25 includes its upper end, and the values are written without trailing zeros.
    const std::vector<std::string> thresholds = {"0.5", "0.75", "1"};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        ASSERT_EQ(f.size(), 18u) << lines[k];
        // Thresholds change fastest, then detectors, then networks. Row 8, for example, has (8 -
        // 1) / 3 % 2 = 0 and (8 - 1) % 3 = 1, so it is degree at 0.75, and being past row 6 it
        // belongs to degree 12.
        EXPECT_EQ(f[0], detectors[(k - 1) / 3 % 2]) << lines[k];
        EXPECT_EQ(f[1], thresholds[(k - 1) % 3]) << lines[k];
        EXPECT_EQ(f[2], k <= 6 ? "8.0000" : "12.0000") << lines[k];
    }
    EXPECT_TRUE(std::filesystem::exists(folder_->PathOf("curve.png")));
    EXPECT_TRUE(std::filesystem::exists(folder_->PathOf("curve.svg")));
}

// A curve row is the network "generate" makes, judged by "detect --detector
// NAME:τ" and scored against its truth file.
TEST_F(CurveCommand, EachRowIsDetectWithThatThresholdOnTheSameNetwork)
{
    ASSERT_EQ(outcome_.Status, 0) << outcome_.Err;
    const std::vector<std::string> lines = Lines("curve.csv");
    // The last network's rows.
    for (std::size_t k = lines.size() - 6; k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        // A new folder for each row keeps one row's network and truth file from being read for
        // another.
        const TempDir dir;
        const std::string net = dir.PathOf("net.txt");
        const std::string truth = dir.PathOf("truth.json");
        // Rebuilds the network from the row alone, with side as both width and height. The number
        // of holes is not in the row, so the 2 must stay equal to the one in CurveSweep or the
        // counts will differ.
        const CommandOutcome made = RunInProcess({"generate", "--nodes", f[6], "--width", f[5], "--height", f[5], "--holes",
                                                  "2", "--seed", f[4], "-o", net, "--truth", truth});
        ASSERT_EQ(made.Status, 0) << made.Err;
        // Name and threshold are joined into one detector argument, such as two-hop:0.5. All
        // centres are judged, as in the sweep.
        const CommandOutcome scored = RunInProcess({"detect", net, "--json", "--score", "--truth", truth, "--centres",
                                                    "all", "--detector", f[0] + ":" + f[1]});
        ASSERT_EQ(scored.Status, 0) << scored.Err;
        const nlohmann::json s = nlohmann::json::parse(scored.Out)["score"];
        const std::vector<std::string> expected = ScoreCounts(s);
        // The half-open range 7 to 16 takes the nine counts from judged to interior and leaves out
        // precision and recall.
        EXPECT_EQ(std::vector<std::string>(f.begin() + 7, f.begin() + 16), expected) << lines[k];
    }
}

TEST_F(CurveCommand, TheRowAtADetectorsOwnThresholdIsItsSweepRow)
{
    ASSERT_EQ(outcome_.Status, 0) << outcome_.Err;
    // two-hop:0.75 is swept at 0.75: the curve's counts are its table's.
    std::map<std::string, std::vector<std::string>> curve;  // by seed and target degree
    for (const std::string& line : Lines("curve.csv")) {
        const std::vector<std::string> f = CsvFields(line);
        // Keeps one row a network, under a key such as 8.0000/1, with all eleven fields from
        // judged to recall.
        if (f[0] == "two-hop" && f[1] == "0.75")
            curve[f[2] + "/" + f[4]] = std::vector<std::string>(f.begin() + 7, f.begin() + 18);
    }
    // Counts the sweep rows compared, so that the test cannot pass by finding none.
    std::size_t matched = 0;
    for (const std::string& line : Lines("sweep.csv")) {
        // This table has no threshold column, so each field after the detector sits one place
        // earlier than in curve.csv: target degree is 1, seed is 3 and the compared fields are 6
        // to 16. A network absent from the curve makes at() throw, which fails the test.
        const std::vector<std::string> f = CsvFields(line);
        if (f[0] != "two-hop:0.75")
            continue;
        ++matched;
        // judged .. interior, then precision and recall.
        EXPECT_EQ(curve.at(f[1] + "/" + f[3]), std::vector<std::string>(f.begin() + 6, f.begin() + 17)) << line;
    }
    EXPECT_EQ(matched, 2u);
}

TEST_F(CurveCommand, TellsTheAreaOfEachDetectorsCurveInEachBand)
{
    ASSERT_EQ(outcome_.Status, 0) << outcome_.Err;
    // The degree is written here as a plain 8, not as the 8.0000 of the tables. Only the text
    // before the area is checked, not its value.
    for (const char* line : {"Area under the precision-recall curve of degree, degree 8: ",
                             "Area under the precision-recall curve of degree, degree 12: ",
                             "Area under the precision-recall curve of two-hop, degree 8: ",
                             "Area under the precision-recall curve of two-hop, degree 12: "})
        EXPECT_NE(outcome_.Out.find(line), std::string::npos) << line << "\n" << outcome_.Out;
}

namespace {

// One refused combination: its arguments are added to a sweep that names only its degree, nodes
// and folder, so what is refused comes from the case itself.
struct CurveReject {
    std::string Name;
    std::vector<std::string> Arguments;  // after "sweep --degrees 8 -o {dir}"
    std::string ErrStart;
};

// Lets a failing case be shown by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const CurveReject& c) { return out << c.Name; }

class CurveRejected : public ::testing::TestWithParam<CurveReject> {};

// Includes degree, which has a score, so these cases are not refused for lacking one and reach the
// fault they are named for.
const std::string Scored = "cycles,degree";

}  // namespace

TEST_P(CurveRejected, AsABadCommandLine)
{
    const TempDir dir;
    // {dir} is a placeholder that the last argument of ExpectRejected pairs with the real folder,
    // which is known only when the test runs.
    std::vector<std::string> arguments = {"sweep", "--degrees", "8", "--nodes", "500", "-o", "{dir}"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    ExpectRejected(arguments, 2, GetParam().ErrStart, {{"{dir}", dir.Path().string()}});
    // The refusal has to come before the sweep records its plan, so a bad command line leaves no
    // plan that a later resume could pick up.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sweep-plan.json"));
}

// Each case breaks one rule. 1:1.0000000000001:1e-14 asks for only about eleven thresholds, far
// under the limit of 1000, but 1 and 1 + 1e-14 are both written as 1 at 12 significant digits.
// 0.001:2:0.001 would give 2000 thresholds. Leaving out --detectors is refused in the same words
// as naming only detectors without a score.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveRejected,
    ::testing::Values(
        CurveReject{"NotANumber", {"--detectors", Scored, "--curve", "0.5:one:0.1"},
                    "tarvolen-cli: --curve: expected FROM:TO:STEP, three numbers, not 0.5:one:0.1"},
        CurveReject{"TwoParts", {"--detectors", Scored, "--curve", "0.5:1"},
                    "tarvolen-cli: --curve: expected FROM:TO:STEP, three numbers, not 0.5:1"},
        CurveReject{"FourParts", {"--detectors", Scored, "--curve", "0.5:1:0.1:2"},
                    "tarvolen-cli: --curve: expected FROM:TO:STEP, three numbers, not 0.5:1:0.1:2"},
        CurveReject{"StepZero", {"--detectors", Scored, "--curve", "0.5:1:0"},
                    "tarvolen-cli: --curve: STEP must be above 0, not 0.5:1:0"},
        CurveReject{"StepNegative", {"--detectors", Scored, "--curve", "0.5:1:-0.1"},
                    "tarvolen-cli: --curve: STEP must be above 0, not 0.5:1:-0.1"},
        CurveReject{"FromAboveTo", {"--detectors", Scored, "--curve", "1:0.5:0.1"},
                    "tarvolen-cli: --curve: FROM must not be above TO, not 1:0.5:0.1"},
        CurveReject{"FromZero", {"--detectors", Scored, "--curve", "0:1:0.1"},
                    "tarvolen-cli: --curve: FROM must be above 0"},
        CurveReject{"NotFinite", {"--detectors", Scored, "--curve", "0.5:inf:0.1"},
                    "tarvolen-cli: --curve: FROM, TO and STEP must be finite numbers"},
        CurveReject{"StepBelowTheWrittenDigits", {"--detectors", Scored, "--curve", "1:1.0000000000001:1e-14"},
                    "tarvolen-cli: --curve: STEP is too small for the thresholds' 12 significant digits (1 would come "
                    "twice), not 1:1.0000000000001:1e-14\n"},
        CurveReject{"TooManySteps", {"--detectors", Scored, "--curve", "0.001:2:0.001"},
                    "tarvolen-cli: --curve: at most 1000 thresholds"},
        CurveReject{"NoScoredDetector", {"--detectors", "cycles,hop-extremes", "--curve", "0.5:1:0.1"},
                    "tarvolen-cli: --curve: none of the detectors chosen has a score"},
        CurveReject{"NoDetectors", {"--curve", "0.5:1:0.1"},
                    "tarvolen-cli: --curve: none of the detectors chosen has a score"},
        CurveReject{"WithAShard", {"--detectors", Scored, "--curve", "0.5:1:0.1", "--shard", "1/2"},
                    "tarvolen-cli: --curve cannot be combined with --shard"},
        CurveReject{"WithResume", {"--detectors", Scored, "--curve", "0.5:1:0.1", "--resume"},
                    "tarvolen-cli: --curve cannot be combined with --resume"}),
    [](const auto& param) { return param.param.Name; });
