// The score by border on the command line: detect --score --borders needs a
// field, adds a table and a "borders" array and leaves the rest of each
// report as it was; sweep --borders records the option, refuses to resume
// without it, and its rows are what detect tells of the same networks.
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fixed field with a polygon and a circle: borders 0 (edge), 1, 2.
const char* const SceneText = R"({"scene": 1, "width": 300, "height": 240,
  "obstacles": [{"polygon": [[60, 60], [200, 60], [200, 90], [90, 90], [90, 150], [200, 150], [200, 180], [60, 180]]},
                {"circle": [250, 60, 25]}],
  "deployment": "uniform"})";

// Holds the paths, not the contents, of the two files that generate writes. Both lie in the
// TempDir passed to GenerateInScene, so keep that object alive while they are read.
struct Generated {
    std::string Nodes;
    std::string Truth;
};

// The fixed seed and node count give each caller the same network. A failed generate is recorded
// with EXPECT because ASSERT cannot be used in a function that returns a value, so the paths come
// back even then.
Generated GenerateInScene(const TempDir& dir)
{
    const std::string scene = dir.PathOf("scene.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // scene before generate opens it.
    std::ofstream(scene) << SceneText;
    Generated made{dir.PathOf("net.txt"), dir.PathOf("truth.json")};
    const CommandOutcome outcome = RunInProcess(
        {"generate", "--scene", scene, "--nodes", "900", "--seed", "5", "--truth", made.Truth, "-o", made.Nodes});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    return made;
}

// Builds the argument list without running anything. The caller's options go after the common
// ones, so an empty list gives the plain scored text report.
std::vector<std::string> Detect(const Generated& made, std::vector<std::string> more)
{
    std::vector<std::string> arguments{"detect", made.Nodes, "--score", "--truth", made.Truth, "--centres", "all",
                                       "--marks", "per-centre"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// A non-zero status is recorded but does not stop the caller, which still gets whatever was
// printed. If that is empty, parsing it as JSON throws.
std::string Output(const std::vector<std::string>& arguments)
{
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    return outcome.Out;
}

// Said is a part of the expected error message, not the whole of it.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Arguments;  // after "detect NODES"
    const char* Said;
};

// In the first case a truth file exists on disk but is not named on the command line; in the
// second the score itself is not asked for.
const UsageCase UsageCases[] = {
    {"WithoutATruthFile", {"--score", "--borders"}, "--borders: a score by border needs the field"},
    {"WithoutAScore", {"--borders"}, "--borders requires --score"},
};

class BordersRefused : public testing::TestWithParam<UsageCase> {};

}  // namespace

// The node file is a real one, so the refusal has to come from the combination of options and not
// from unreadable input.
TEST_P(BordersRefused, AsABadCommandLine)
{
    const TempDir dir;
    const Generated made = GenerateInScene(dir);
    std::vector<std::string> arguments{"detect", made.Nodes};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 2);
    EXPECT_NE(outcome.Err.find(GetParam().Said), std::string::npos) << outcome.Err;
    // Nothing may be printed to standard output before the options have been checked.
    EXPECT_EQ(outcome.Out, "");
}

// GoogleTest builds the test's name from this string, so each Name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Detect, BordersRefused, testing::ValuesIn(UsageCases),
                         [](const testing::TestParamInfo<UsageCase>& param) { return std::string(param.param.Name); });

namespace {

// Generates one network for the whole suite, and its tests only read the files. The members are
// static because SetUpTestSuite runs before a fixture object exists.
class DetectByBorder : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the directory is made and destroyed with the suite, not during
        // static initialization and destruction.
        dir_ = new TempDir;
        made_ = GenerateInScene(*dir_);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static TempDir* dir_;
    static Generated made_;
};

TempDir* DetectByBorder::dir_ = nullptr;
Generated DetectByBorder::made_;

}  // namespace

// Every judged α-boundary node belongs to one border, so the borders share
// out the score's T and its found nodes; and the false boundaries are false alarms.
TEST_F(DetectByBorder, TheJsonBordersShareOutTheScore)
{
    const nlohmann::json report = nlohmann::json::parse(Output(Detect(made_, {"--json", "--borders"})));
    const nlohmann::json& score = report["score"];
    const nlohmann::json& borders = score["borders"];
    // The field's edge, the polygon and the circle make three borders. This has to be an ASSERT:
    // the loop indexes kinds by border, and a fourth border would read past its end.
    ASSERT_EQ(borders.size(), 3u);
    const char* kinds[] = {"edge", "polygon", "circle"};
    std::size_t truth = 0;
    std::size_t found = 0;
    for (std::size_t k = 0; k < borders.size(); ++k) {
        const nlohmann::json& border = borders[k];
        SCOPED_TRACE(border.dump());
        EXPECT_EQ(border["id"], k);
        EXPECT_EQ(border["kind"], kinds[k]);
        const std::size_t t = border["truth"];
        const std::size_t f = border["found"];
        truth += t;
        found += f;
        EXPECT_LE(f, t);
        // With no true node the recall would be 0/0, so the report must hold null there instead of
        // a number.
        if (t == 0) {
            EXPECT_TRUE(border["recall"].is_null());
            EXPECT_TRUE(border["recall_interval"].is_null());
        } else {
            EXPECT_DOUBLE_EQ(border["recall"].get<double>(), static_cast<double>(f) / static_cast<double>(t));
            EXPECT_LE(border["recall_interval"][0].get<double>(), border["recall"].get<double>());
            EXPECT_GE(border["recall_interval"][1].get<double>(), border["recall"].get<double>());
        }
        // A border counts as found when at least half of its true nodes are, compared in integers
        // to avoid rounding. With 5 true nodes, 3 found suffice (6 >= 5) but 2 do not (4 < 5).
        // Without t > 0 a border with no nodes would pass as 0 >= 0.
        EXPECT_EQ(border["is_found"], t > 0 && 2 * f >= t);
        EXPECT_TRUE(border["enclosed"].is_boolean());
    }
    // Keeps the two sums below from agreeing merely because there was nothing to count.
    EXPECT_GT(borders[0]["truth"].get<std::size_t>(), 0u);
    EXPECT_EQ(truth, score["alpha_boundary"].get<std::size_t>());
    EXPECT_EQ(found, score["found"].get<std::size_t>());
    const nlohmann::json& falses = score["false_boundaries"];
    // A group holds at least one node. The next bound is not an equality, which leaves room for
    // false alarms that belong to no false boundary.
    EXPECT_LE(falses["groups"].get<std::size_t>(), falses["nodes"].get<std::size_t>());
    EXPECT_LE(falses["nodes"].get<std::size_t>(), score["false_alarms"].get<std::size_t>());
}

TEST_F(DetectByBorder, TheJsonIsOtherwiseTheScoreWithout)
{
    nlohmann::json with = nlohmann::json::parse(Output(Detect(made_, {"--json", "--borders"})));
    const nlohmann::json without = nlohmann::json::parse(Output(Detect(made_, {"--json"})));
    // Erasing an absent key does nothing, so without these checks the comparison would also pass
    // if --borders had added nothing.
    ASSERT_TRUE(with["score"].contains("borders"));
    ASSERT_TRUE(with["score"].contains("false_boundaries"));
    with["score"].erase("borders");
    with["score"].erase("false_boundaries");
    EXPECT_EQ(with, without);
}

// The text report gains the table after the score line, a row a border, as
// the JSON tells them; the lines before it are those without --borders.
TEST_F(DetectByBorder, TheTextTableFollowsTheReportAndAgreesWithTheJson)
{
    const std::string without = Output(Detect(made_, {}));
    const std::string with = Output(Detect(made_, {"--borders"}));
    // Must stop the test on failure: if the output with the option were the shorter one, the
    // substr on the next line would throw.
    ASSERT_EQ(with.substr(0, without.size()), without);
    const std::vector<std::string> table = SplitLines(with.substr(without.size()));
    const nlohmann::json score = nlohmann::json::parse(Output(Detect(made_, {"--json", "--borders"})))["score"];
    // Two lines of heading, one row for each of the three borders and the closing line on false
    // boundaries. The rows therefore start at table[2].
    ASSERT_EQ(table.size(), 2u + 3u + 1u) << with.substr(without.size());
    EXPECT_EQ(table[0], "Borders (3):");
    for (std::size_t k = 0; k < 3; ++k) {
        const nlohmann::json& border = score["borders"][k];
        // Only the first four columns are read as words. The recall cell contains a blank before
        // its bracket, so the later columns are searched for as text.
        std::istringstream row(table[2 + k]);
        std::string id, kind, truth, found;
        row >> id >> kind >> truth >> found;
        EXPECT_EQ(id, std::to_string(k));
        EXPECT_EQ(kind, border["kind"].get<std::string>());
        EXPECT_EQ(truth, std::to_string(border["truth"].get<std::size_t>()));
        EXPECT_EQ(found, std::to_string(border["found"].get<std::size_t>()));
        const std::string line = table[2 + k];
        if (border["truth"] == 0) {
            EXPECT_NE(line.find("unseen"), std::string::npos) << line;
        } else {
            char recall[16];
            // A recall of 2/3 becomes "0.667 (", where the bracket opens the interval. The longest
            // result, "1.000 (", fits the buffer easily.
            std::snprintf(recall, sizeof recall, "%.3f (", border["recall"].get<double>());
            EXPECT_NE(line.find(recall), std::string::npos) << line;
            // The blank after the word matters: the enclosed column also says yes or no, but it
            // ends the line and so cannot match here.
            EXPECT_NE(line.find(border["is_found"].get<bool>() ? " yes " : " no "), std::string::npos) << line;
        }
        EXPECT_TRUE(line.ends_with(border["enclosed"].get<bool>() ? "yes" : "no")) << line;
    }
    const nlohmann::json& falses = score["false_boundaries"];
    // The text stops at "group", and below at "node", so that singular and plural both match. The
    // leading ", " below keeps a count of 2 from matching inside 12.
    EXPECT_TRUE(table.back().starts_with("False boundaries: " + std::to_string(falses["groups"].get<std::size_t>()) +
                                         " group"))
        << table.back();
    EXPECT_NE(table.back().find(", " + std::to_string(falses["nodes"].get<std::size_t>()) + " node"), std::string::npos)
        << table.back();
}

namespace {

// A small plain sweep of `seeds` networks, each judged whole.
std::vector<std::string> BorderSweep(const char* seeds)
{
    // One target degree, so `seeds` is also the number of networks. Callers add the output folder
    // themselves. The hole count and the judging options must stay equal to those in
    // DetectRowNetwork, or the two commands would score different things.
    return {"sweep",   "--degrees", "10",    "--seeds", seeds,        "--nodes",   "700", "--holes",
            "2",       "--centres", "all",   "--marks", "per-centre", "--threads", "2"};
}

// What detect --score --borders tells of one network, as a sweep row's border columns.
std::vector<std::string> BorderColumnsOf(const nlohmann::json& score)
{
    // The order of the returned strings is that of the table's last seven columns, since callers
    // compare the vectors whole.
    const nlohmann::json& borders = score["borders"];
    std::size_t seen = 0;
    std::size_t found = 0;
    std::size_t enclosed = 0;
    // Starts at 1 because border 0 is the field's edge, which has a column of its own. Each bool
    // adds 0 or 1, so three borders with one hole found give "2" for borders and "1" for found.
    for (std::size_t k = 1; k < borders.size(); ++k) {
        seen += borders[k]["truth"].get<std::size_t>() > 0;
        found += borders[k]["is_found"].get<bool>();
        enclosed += borders[k]["enclosed"].get<bool>();
    }
    return {std::to_string(borders.size() - 1),
            std::to_string(seen),
            std::to_string(found),
            std::to_string(enclosed),
            borders[0]["enclosed"].get<bool>() ? "1" : "0",
            std::to_string(score["false_boundaries"]["groups"].get<std::size_t>()),
            std::to_string(score["false_boundaries"]["nodes"].get<std::size_t>())};
}

// Regenerates the network of a sweep row (fields: target, degree, seed, side, nodes, ...) and scores it by border.
nlohmann::json DetectRowNetwork(const std::vector<std::string>& f, std::size_t seedField,
                                const std::vector<std::string>& more)
{
    const TempDir dir;
    const std::string net = dir.PathOf("net.txt");
    const std::string truth = dir.PathOf("truth.json");
    // Fields are addressed from the seed, with the side one further on and the node count two,
    // because a leading detector column shifts them all. The side goes back as the table's own
    // text, so it must be printed precisely enough to recreate the field.
    const std::string& side = f[seedField + 1];
    const CommandOutcome made = RunInProcess({"generate", "--nodes", f[seedField + 2], "--width", side, "--height", side,
                                              "--holes", "2", "--seed", f[seedField], "-o", net, "--truth", truth});
    EXPECT_EQ(made.Status, 0) << made.Err;
    std::vector<std::string> arguments{"detect", net,          "--json",  "--score",   "--truth",   truth,
                                       "--borders", "--centres", "all",  "--marks",   "per-centre"};
    // Used to name the detector of the row; a plain sweep passes nothing and leaves detect at its
    // default.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return nlohmann::json::parse(Output(arguments))["score"];
}

}  // namespace

TEST(SweepByBorder, RowsAreWhatDetectTellsOfTheSameNetworks)
{
    const TempDir dir;
    const CommandOutcome outcome = RunInProcess(With(BorderSweep("2"), {"--borders", "-o", dir.PathOf("s")}));
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(RecordIn(dir.PathOf("s"))["borders"], true);
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(dir.PathOf("s/sweep.csv")));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with(",f1,seconds,borders,seen,found,enclosed,edge_enclosed,false_groups,false_nodes"))
        << lines[0];
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        // The 18 columns of a plain sweep and the 7 for borders.
        ASSERT_EQ(f.size(), 25u) << lines[k];
        const nlohmann::json score = DetectRowNetwork(f, 2, {});
        // Fields 5 to 13 are the nine counts from judged to interior. Fields 14 to 17 are skipped:
        // they are the three ratios and the running time, which differs from run to run.
        EXPECT_EQ(std::vector<std::string>(f.begin() + 5, f.begin() + 14), ScoreCounts(score)) << lines[k];
        EXPECT_EQ(std::vector<std::string>(f.begin() + 18, f.end()), BorderColumnsOf(score)) << lines[k];
    }
}

// With detectors each network is judged by each on one bench: the rows of
// every detector carry its own border columns.
TEST(SweepByBorder, EachDetectorsRowIsWhatDetectTellsOfItsJudgement)
{
    const TempDir dir;
    const CommandOutcome outcome = RunInProcess(
        With(BorderSweep("1"), {"--detectors", "cycles,degree:0.8", "--borders", "-o", dir.PathOf("s")}));
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(dir.PathOf("s/sweep.csv")));
    // One network judged by two detectors gives two rows below the header.
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = CsvFields(lines[k]);
        // The detector's name comes first, so there is one field more than in a plain row and each
        // index below is one higher than in the test above.
        ASSERT_EQ(f.size(), 26u) << lines[k];
        // The row's first field is passed straight to --detector, so the table must write the name
        // in a form that detect accepts, such as degree:0.8.
        const nlohmann::json score = DetectRowNetwork(f, 3, {"--detector", f[0]});
        EXPECT_EQ(std::vector<std::string>(f.begin() + 6, f.begin() + 15), ScoreCounts(score)) << lines[k];
        EXPECT_EQ(std::vector<std::string>(f.begin() + 19, f.end()), BorderColumnsOf(score)) << lines[k];
    }
}

TEST(SweepByBorder, WithoutTheOptionTheTableAndRecordAreAsBefore)
{
    const TempDir dir;
    const CommandOutcome outcome = RunInProcess(With(BorderSweep("1"), {"-o", dir.PathOf("s")}));
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    // The key must be absent, not merely false.
    EXPECT_FALSE(RecordIn(dir.PathOf("s")).contains("borders"));
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(dir.PathOf("s/sweep.csv")));
    ASSERT_EQ(lines.size(), 2u);
    // Compared whole, so a column added, renamed or moved in the plain table fails here.
    EXPECT_EQ(lines[0], "target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,truth_plus,found,accepted,"
                        "false_alarms,missed,interior,precision,recall,f1,seconds");
    EXPECT_EQ(CsvFields(lines[1]).size(), 18u);
}

// A resume must score as the sweep it goes on with, either way.
TEST(SweepByBorder, AResumeRefusesTheOtherChoice)
{
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "begun with --borders" : "begun without");
        const TempDir dir;
        std::vector<std::string> begun = With(BorderSweep("1"), {"-o", dir.PathOf("s")});
        // Copied before --borders is added, so that the option ends up in just one of the two
        // command lines.
        std::vector<std::string> resumed = With(begun, {"--resume"});
        (first ? begun : resumed).push_back("--borders");
        // The first sweep has to succeed, so that the resume finds a record to disagree with.
        const CommandOutcome ran = RunInProcess(begun);
        ASSERT_EQ(ran.Status, 0) << ran.Err;
        const CommandOutcome refused = RunInProcess(resumed);
        EXPECT_NE(refused.Status, 0);
        // A resume can fail for other reasons, so the message must name the option that differs.
        EXPECT_NE(refused.Err.find("--borders"), std::string::npos) << refused.Err;
    }
}
