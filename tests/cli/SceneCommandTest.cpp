// The command in a scene: generate places the nodes in a built-in scene, a
// scene file or a floor plan and writes the scene into the truth file; a
// sweep calibrates in the scene, records it, and a resume or a merge
// refuses another scene.
#include "network/NodeFileReader.h"
#include "scene/SceneFile.h"
#include "scene/SceneRoom.h"
#include "support/CommandRun.h"
#include "support/Fixtures.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"
#include "truth/FieldTruthFile.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A bracket-shaped obstacle open to the right between y 90 and 150, and a circle of radius 25
// clear of it. The tests below repeat the 300 and 240 as expected values, so a change of size here
// has to be made there too.
const char* const SceneFileText = R"({"scene": 1, "width": 300, "height": 240,
  "obstacles": [{"polygon": [[60, 60], [200, 60], [200, 90], [90, 90], [90, 150], [200, 150], [200, 180], [60, 180]]},
                {"circle": [250, 60, 25]}],
  "deployment": "uniform"})";

std::string WriteSceneFile(const TempDir& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir.PathOf(name);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a command opens the path.
    std::ofstream(path) << text;
    return path;
}

// Runs the command without -o and parses the nodes from its standard output. A failed run marks
// the test failed and yields an empty list, so two failing calls compare equal but still fail the
// test. It has to be EXPECT here, since ASSERT does not compile in a function that returns a
// value.
std::vector<NodePosition> Generated(const std::vector<std::string>& arguments)
{
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    return outcome.Status == 0 ? ParseNodeText(outcome.Out, "generated") : std::vector<NodePosition>{};
}

}  // namespace

TEST(GenerateInScene, ABuiltInSceneKeepsItsNodesOutOfItsObstacles)
{
    const TempDir dir;
    const std::string truth = dir.PathOf("truth.json");
    const CommandOutcome outcome =
        RunInProcess({"generate", "--scene", "concave", "--nodes", "2000", "--width", "500", "--height", "400", "--seed",
                      "3", "--truth", truth, "-o", dir.PathOf("nodes.txt")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<NodePosition> written = ParseNodeText(ReadWholeFile(dir.PathOf("nodes.txt")), "nodes.txt");
    ASSERT_EQ(written.size(), 2000u);
    const TruthFileContents contents = ReadFieldTruthFile(truth);
    // Fatal, because the optional is dereferenced from here on.
    ASSERT_TRUE(contents.Field.Geometry.has_value());
    EXPECT_EQ(contents.Field.Width, 500);
    EXPECT_FALSE(contents.Field.Geometry->Obstacles.empty());
    for (const NodePosition& node : written)
        ASSERT_TRUE(SceneAllows(*contents.Field.Geometry, node)) << node.X << "," << node.Y;
}

TEST(GenerateInScene, CirclesIsThePlainField)
{
    // List equality covers the order of the nodes as well as their positions. The seed has to be
    // the same on both sides for the comparison to mean anything.
    EXPECT_EQ(Generated({"generate", "--scene", "circles", "--holes", "3", "--seed", "9"}),
              Generated({"generate", "--holes", "3", "--seed", "9"}));
}

TEST(GenerateInScene, AScenesFileFixesTheField)
{
    const TempDir dir;
    const std::string scene = WriteSceneFile(dir, "scene.json", SceneFileText);
    const std::string truth = dir.PathOf("truth.json");
    const CommandOutcome outcome =
        RunInProcess({"generate", "--scene", scene, "--nodes", "900", "--truth", truth, "-o", dir.PathOf("n.txt")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const TruthFileContents contents = ReadFieldTruthFile(truth);
    ASSERT_TRUE(contents.Field.Geometry.has_value());
    // Both scenes pass through SceneText, so the spacing and line breaks of the literal play no
    // part in the comparison.
    EXPECT_EQ(SceneText(*contents.Field.Geometry), SceneText(ParseScene(SceneFileText)));
    EXPECT_EQ(contents.Field.Width, 300);
    EXPECT_EQ(contents.Field.Height, 240);
}

namespace {

// One refused command line. Name becomes the end of the test's name, so it must be unique and made
// of letters, digits or underscores. Said is a part of the error text, not the whole of it.
struct SceneRefusal {
    const char* Name;
    std::vector<std::string> Arguments;  // {scene} is the scene file's path
    const char* Said;
};

// Besides {scene}, the arguments may hold {bad}, a scene file with a width of 0, and {dir}, the
// test's own folder. Neither none.json nor plan.png is written there, so the message for
// MaskWithABuiltIn has to come out with no such picture on disk.
const SceneRefusal SceneRefusals[] = {
    {"HolesWithAScene", {"generate", "--scene", "concave", "--holes", "2"}, "--holes: the scene places its own obstacles"},
    {"WidthWithAFile", {"generate", "--scene", "{scene}", "--width", "200"}, "--width: the field of a scene file"},
    {"MissingFile", {"generate", "--scene", "{dir}/none.json"}, "none.json"},
    {"BadFile", {"generate", "--scene", "{bad}"}, "\"width\""},
    {"MaskWithABuiltIn", {"generate", "--scene", "concave", "--mask", "{dir}/plan.png"}, "scales with the field"},
    {"NodesWithAFixedSweep", {"sweep", "--scene", "{scene}", "--degrees", "8", "--nodes", "500", "-o", "{dir}/s"},
     "--nodes: the field of a scene file or a mask is fixed"},
    {"HolesWithASceneSweep", {"sweep", "--scene", "concave", "--degrees", "8", "--holes", "1", "-o", "{dir}/s"},
     "--holes: the scene places its own obstacles"},
};

class SceneRefused : public testing::TestWithParam<SceneRefusal> {};

// Puts the paths into one argument. Each placeholder is replaced once, at its first place, so an
// argument that used the same one twice would keep the second as it stands.
std::string Filled(std::string text, const TempDir& dir, const std::string& scene, const std::string& bad)
{
    // The first pair spells out its type because the list's element type is deduced from it; the
    // other two are bare braces.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{scene}", scene}, {"{bad}", bad},
                                     {"{dir}", dir.PathOf("")}}) {
        // The arguments write their own slash after {dir}, so the last character of PathOf("") is
        // dropped: with "/tmp/a/", "{dir}/s" becomes "/tmp/a/s". This relies on that path ending
        // in a separator.
        if (const auto at = text.find(key); at != std::string::npos)
            text.replace(at, key.size(), key == "{dir}" ? value.substr(0, value.size() - 1) : value);
    }
    return text;
}

}  // namespace

TEST_P(SceneRefused, WithAOneLineReason)
{
    const TempDir dir;
    const std::string scene = WriteSceneFile(dir, "scene.json", SceneFileText);
    const std::string bad = WriteSceneFile(dir, "bad.json", R"({"scene": 1, "width": 0, "height": 10, "deployment": "uniform"})");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().Arguments)
        arguments.push_back(Filled(argument, dir, scene, bad));
    const CommandOutcome outcome = RunInProcess(arguments);
    // Any non-zero status will do; the text looked for below tells one refusal from another.
    EXPECT_NE(outcome.Status, 0);
    EXPECT_NE(outcome.Err.find(GetParam().Said), std::string::npos) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Options, SceneRefused, testing::ValuesIn(SceneRefusals),
                         [](const testing::TestParamInfo<SceneRefusal>& param) { return std::string(param.param.Name); });

namespace {

// Shared by the sweep tests. Those that need another scene copy the list and overwrite element 8,
// the word after --scene, so an argument added or removed before it means changing that index as
// well.
const std::vector<std::string> SceneSweep = {"sweep", "--degrees", "8:12:4", "--seeds", "2", "--nodes", "600",
                                             "--scene", "concave", "--centres", "all", "--marks", "per-centre"};

// Checks each data row of a sweep table: the degree reached, in column 1, may differ from the
// target in column 0 by at most 2 percent. For a target of 8 that is 7.84 to 8.16, for 12 it is
// 11.76 to 12.24.
void ExpectCalibrated(const std::string& csv)
{
    const std::vector<std::string> lines = WithoutSeconds(csv);
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> fields = CsvFields(lines[k]);
        const double target = std::stod(fields[0]);
        const double degree = std::stod(fields[1]);
        EXPECT_LE(std::fabs(degree - target), 0.02 * target) << lines[k];
    }
}

}  // namespace

TEST(SweepInScene, CalibratedRecordedAndRefusedForAnotherScene)
{
    const TempDir dir;
    const CommandOutcome outcome = RunInProcess(With(SceneSweep, {"-o", dir.PathOf("s")}));
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    ExpectCalibrated(ReadWholeFile(dir.PathOf("s/sweep.csv")));
    EXPECT_EQ(RecordIn(dir.PathOf("s"))["scene"], "concave");

    // Same folder and same options but for the scene, so the refusal comes from comparing with the
    // record of the first run. The message must name both the option and the new value.
    std::vector<std::string> other = SceneSweep;
    other[8] = "corridors";
    const CommandOutcome refused = RunInProcess(With(other, {"--resume", "-o", dir.PathOf("s")}));
    EXPECT_NE(refused.Status, 0);
    EXPECT_NE(refused.Err.find("--scene"), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Err.find("corridors"), std::string::npos) << refused.Err;
}

TEST(SweepInScene, AFixedFieldChoosesItsNodeCount)
{
    const TempDir dir;
    const std::string scene = WriteSceneFile(dir, "scene.json", SceneFileText);
    // No --nodes here: with a scene file that option is refused, as the NodesWithAFixedSweep row
    // checks.
    const CommandOutcome outcome = RunInProcess({"sweep", "--degrees", "8:14:6", "--seeds", "2", "--scene", scene,
                                                 "--centres", "all", "--marks", "per-centre", "-o", dir.PathOf("s")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::string csv = ReadWholeFile(dir.PathOf("s/sweep.csv"));
    ExpectCalibrated(csv);
    const std::vector<std::string> lines = WithoutSeconds(csv);
    // The side is the file's, the node count chosen: more nodes for the higher degree.
    const std::vector<std::string> low = CsvFields(lines[1]);
    // Takes the last row to be one of the higher degree, so the comparison depends on the rows
    // standing in rising order of target. Column 3 is the side and column 4 the node count.
    const std::vector<std::string> high = CsvFields(lines.back());
    EXPECT_EQ(low[3], "300");
    EXPECT_LT(std::stoi(low[4]), std::stoi(high[4]));
    // A scene file is recorded as an object, where a built-in scene is recorded by its name.
    EXPECT_TRUE(RecordIn(dir.PathOf("s"))["scene"].is_object());
}

TEST(SweepInScene, ShardsMergeIntoTheWholeSweep)
{
    const TempDir dir;
    for (const char* shard : {"1/2", "2/2"}) {
        // The digit before the slash names the folder: "1/2" goes to shard1 and "2/2" to shard2,
        // the two names given to sweep-merge below.
        const std::string folder = dir.PathOf(std::string("shard") + shard[0]);
        const CommandOutcome outcome = RunInProcess(With(SceneSweep, {"--shard", shard, "-o", folder}));
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    }
    const CommandOutcome whole = RunInProcess(With(SceneSweep, {"-o", dir.PathOf("whole")}));
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    const CommandOutcome merged =
        RunInProcess({"sweep-merge", dir.PathOf("shard1"), dir.PathOf("shard2"), "-o", dir.PathOf("merged")});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    // Run times differ from one sweep to the next, so they are taken out before the tables are
    // compared.
    EXPECT_EQ(WithoutSeconds(ReadWholeFile(dir.PathOf("merged/sweep.csv"))),
              WithoutSeconds(ReadWholeFile(dir.PathOf("whole/sweep.csv"))));
    EXPECT_EQ(RecordIn(dir.PathOf("merged"))["scene"], "concave");
}

TEST(SweepInScene, ShardsOfAnotherSceneAreNotMerged)
{
    const TempDir dir;
    std::vector<std::string> other = SceneSweep;
    other[8] = "corridors";
    // The two halves are complementary and each succeeds by itself, which leaves the scene as the
    // difference for the merge to refuse.
    ASSERT_EQ(RunInProcess(With(SceneSweep, {"--shard", "1/2", "-o", dir.PathOf("one")})).Status, 0);
    ASSERT_EQ(RunInProcess(With(other, {"--shard", "2/2", "-o", dir.PathOf("two")})).Status, 0);
    const CommandOutcome merged = RunInProcess({"sweep-merge", dir.PathOf("one"), dir.PathOf("two"), "-o", dir.PathOf("m")});
    EXPECT_NE(merged.Status, 0);
    EXPECT_NE(merged.Err.find("--scene"), std::string::npos) << merged.Err;
}

namespace {

// A floor plan of a wall with a doorway, written as a grey PNG.
std::string WritePlan(const TempDir& dir, const std::string& name, int doorway)
{
    // The wall fills columns 110 to 129 from top to bottom, except for 40 rows starting at
    // doorway: 70 leaves rows 70 to 109 open. A new QImage holds undefined pixels, so it is filled
    // with white before the wall is drawn.
    QImage plan(240, 180, QImage::Format_Grayscale8);
    plan.fill(255);
    for (int y = 0; y < 180; ++y)
        for (int x = 110; x < 130; ++x)
            if (y < doorway || y >= doorway + 40)
                plan.setPixel(x, y, qRgb(0, 0, 0));
    const std::string path = dir.PathOf(name);
    EXPECT_TRUE(plan.save(QString::fromStdString(path), "PNG"));
    return path;
}

}  // namespace

TEST(SweepInMask, CalibratedResumedAndRefusedForChangedPixels)
{
    const TempDir dir;
    const std::string plan = WritePlan(dir, "plan.png", 70);
    const std::vector<std::string> sweep = {"sweep", "--mask", plan, "--degrees", "8:12:4", "--seeds", "2",
                                            "--centres", "all", "--marks", "per-centre"};
    const CommandOutcome outcome = RunInProcess(With(sweep, {"-o", dir.PathOf("s")}));
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::string table = ReadWholeFile(dir.PathOf("s/sweep.csv"));
    ExpectCalibrated(table);
    EXPECT_EQ(RecordIn(dir.PathOf("s"))["mask"]["path"], plan);

    const CommandOutcome resumed = RunInProcess(With(sweep, {"--resume", "-o", dir.PathOf("s")}));
    ASSERT_EQ(resumed.Status, 0) << resumed.Err;
    // The whole text is compared, seconds included. Runs done over again would hardly give the
    // same times, so this shows that the resume kept the finished rows.
    EXPECT_EQ(ReadWholeFile(dir.PathOf("s/sweep.csv")), table);

    // The command line is the same as before, so the recorded path cannot give the change away.
    WritePlan(dir, "plan.png", 20);  // the doorway moved: other pixels at the same path
    const CommandOutcome refused = RunInProcess(With(sweep, {"--resume", "-o", dir.PathOf("s")}));
    EXPECT_NE(refused.Status, 0);
    EXPECT_NE(refused.Err.find("--mask"), std::string::npos) << refused.Err;
}

TEST(GenerateInMask, TheTruthFileRefusesAChangedFloorPlan)
{
    const TempDir dir;
    const std::string plan = WritePlan(dir, "plan.png", 70);
    const std::string nodes = dir.PathOf("n.txt");
    const std::string truth = dir.PathOf("t.json");
    ASSERT_EQ(RunInProcess({"generate", "--mask", plan, "--nodes", "700", "-o", nodes, "--truth", truth}).Status, 0);
    // The wall as WritePlan drew it, with the same half-open bounds: a node at (120, 80) stands in
    // the doorway, while one at (120, 69) or (120, 110) would be inside the wall.
    for (const NodePosition& node : ParseNodeText(ReadWholeFile(nodes), "n.txt"))
        ASSERT_FALSE(node.X >= 110 && node.X < 130 && (node.Y < 70 || node.Y >= 110)) << node.X << "," << node.Y;
    // Scoring must first succeed with the plan untouched, so that the refusal below can be put
    // down to the new pixels. The node and truth files stay as they were.
    const CommandOutcome scored = RunInProcess({"detect", nodes, "--score", "--truth", truth, "--centres", "all"});
    ASSERT_EQ(scored.Status, 0) << scored.Err;

    WritePlan(dir, "plan.png", 20);
    const CommandOutcome refused = RunInProcess({"detect", nodes, "--score", "--truth", truth});
    EXPECT_NE(refused.Status, 0);
    EXPECT_NE(refused.Err.find("has changed"), std::string::npos) << refused.Err;
}

// A grid's node count is its lattice's, not --nodes: a resume once refused its rows.
TEST(SweepInScene, AGridSceneResumes)
{
    const TempDir dir;
    std::vector<std::string> grid = SceneSweep;
    // The list still carries --nodes 600, which is what sets this case apart from the other
    // scenes. Both runs use the same arguments, so the second meets rows written by the first.
    grid[8] = "perturbed-grid";
    ASSERT_EQ(RunInProcess(With(grid, {"-o", dir.PathOf("s")})).Status, 0);
    const CommandOutcome resumed = RunInProcess(With(grid, {"--resume", "-o", dir.PathOf("s")}));
    EXPECT_EQ(resumed.Status, 0) << resumed.Err;
}
