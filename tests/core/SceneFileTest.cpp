// The scene file's text: the strict reader that refuses, naming the key,
// whatever a scene cannot hold, the canonical writer it reads back, and the
// deployment's text alone.
#include "scene/PolygonSimplicity.h"
#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

// A valid file whose pieces the cases below change one at a time; every
// piece they look for occurs once.
const std::string Circle = R"({"circle": [100, 120, 30]})";
// Vertex 3, (230, 80), dips inward between (260, 110) and (200, 110), which makes the polygon
// concave. The cases address its vertices by these indices.
const std::string Notched = R"([[200, 50], [260, 50], [260, 110], [230, 80], [200, 110]])";
// This is joined from Circle and Notched during static initialisation, which follows the order of
// definition within a file, so both must stay above it. The same holds for the case tables further
// down that use all three.
const std::string Valid = R"({"scene": 1, "width": 400, "height": 300,
 "outline": [[0, 0], [400, 0], [400, 300], [5, 300]],
 "obstacles": [)" + Circle + R"(, {"polygon": )" + Notched + R"(}],
 "deployment": "grid:12:0.25",
 "range_regions": [{"polygon": [[10, 10], [60, 10], [60, 60]], "factor": 0.5}]})";

// Replaces the one occurrence of `from` in a copy of Valid. Both checks are non-fatal: a text that
// is not found is reported, and then replace throws std::out_of_range because its position is
// npos. A text found twice is reported and its first occurrence is changed.
std::string Changed(const std::string& from, const std::string& to)
{
    const std::size_t at = Valid.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(Valid.find(from, at + 1), std::string::npos) << from << " occurs twice";
    return std::string(Valid).replace(at, from.size(), to);
}

// A polygon of `count` vertices, simple or not: the count is refused before its shape.
std::string Vertices(int count)
{
    // Vertices(3) gives [[0, 0], [1, 1], [2, 4]]. The remainder by 97 keeps y small while the
    // points jump up and down, so the edges are not expected to form a simple polygon.
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? ", [" : "[") + std::to_string(i) + ", " + std::to_string(i * i % 97) + "]";
    return text + "]";
}

// A simple polygon of `count` vertices: a row along the x axis and one vertex above it.
std::string SimpleVertices(int count)
{
    // SimpleVertices(4) gives [[0, 0], [1, 0], [2, 0], [0, 100]]. The loop stops one short to
    // leave room for the apex, and the count must be at least 3 for the result to enclose an area.
    // Vertices in line along the base do not break simplicity as long as the path keeps moving
    // forward.
    std::string text = "[";
    for (int i = 0; i + 1 < count; ++i)
        text += (i ? ", [" : "[") + std::to_string(i) + ", 0]";
    return text + ", [0, 100]]";
}

// The separator goes between copies and not after the last, so the result fits inside a JSON array
// beside other elements. A count of zero gives an empty text.
std::string Repeated(const std::string& element, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + element;
    return text;
}

// One row is one edit to Valid, so a refusal can be traced to that edit. An empty `To` deletes the
// piece, and a `From` equal to Valid replaces the whole file.
struct RefusedCase {
    std::string Name;
    std::string From, To;  // the change to the valid file
    std::string Key;       // the key the error names; empty for the file as a whole
    std::string Fragment;  // a part of the message
};

// Key paths count from zero: obstacles[0] is Circle and obstacles[1] is Notched. A number written
// with an exponent is refused where a whole number is due even if its value is whole, so 4e2 is
// reported as 400.0. In TooManyObstacles the 100000 circles replace one circle and the polygon
// remains, which makes 100001. In SceneOfTooManyVertices the circle holds index 0, so the eighth
// polygon, the one that passes the limit, is obstacles[8].
const RefusedCase RefusedCases[] = {
    // The field and the version.
    {"WidthWithFraction", R"("width": 400)", R"("width": 400.7)", "width", "must be a whole number from 1 to 1000000, not 400.7"},
    {"WidthWithExponent", R"("width": 400)", R"("width": 4e2)", "width", "not 400.0"},
    {"WidthPastBound", R"("width": 400)", R"("width": 1000001)", "width", "not 1000001"},
    {"HeightZero", R"("height": 300)", R"("height": 0)", "height", "from 1 to"},
    {"HeightAsText", R"("height": 300)", R"("height": "300")", "height", R"(not "300")"},
    {"VersionTwo", R"("scene": 1)", R"("scene": 2)", "scene", "from 1 to 1, not 2"},
    {"VersionMissing", R"("scene": 1, )", "", "scene", "is missing"},
    // Keys: every one known, none missing, none twice.
    {"UnknownKey", R"("height": 300,)", R"("height": 300, "colour": "red",)", "colour", "unknown key"},
    {"WidthTwice", R"("width": 400,)", R"("width": 400, "width": 400,)", "width", "is given twice"},
    {"CircleTwice", Circle, R"({"circle": [100, 120, 30], "circle": [1, 2, 3]})", "obstacles[0].circle", "is given twice"},
    {"ObstaclesMissing", R"("obstacles": [)" + Circle + R"(, {"polygon": )" + Notched + "}],", "", "obstacles", "is missing"},
    {"DeploymentMissing", R"("deployment": "grid:12:0.25",)", "", "deployment", "is missing"},
    // Obstacles.
    {"ObstaclesNotAnArray", "[" + Circle + R"(, {"polygon": )" + Notched + "}]", "5", "obstacles", "must be an array, not 5"},
    {"ObstacleNotAnObject", Circle, "7", "obstacles[0]", "must be an object, not 7"},
    {"ObstacleWithoutShape", Circle, "{}", "obstacles[0]", R"(must have one key, "circle" or "polygon")"},
    {"ObstacleWithTwoShapes", Circle, R"({"circle": [100, 120, 30], "polygon": [[1, 1], [9, 1], [9, 9]]})", "obstacles[0]",
     "must have one key"},
    {"ObstacleOfUnknownShape", Circle, R"({"square": [100, 120, 30]})", "obstacles[0].square", "unknown key"},
    {"CircleOfTwoNumbers", "[100, 120, 30]", "[100, 120]", "obstacles[0].circle", "must be a circle [cx, cy, r], not an array of 2"},
    {"CircleRadiusZero", "[100, 120, 30]", "[100, 120, 0]", "obstacles[0].circle[2]", "from 1 to 4000000, not 0"},
    {"CircleCentreWithFraction", "[100, 120, 30]", "[100.5, 120, 30]", "obstacles[0].circle[0]", "not 100.5"},
    {"CircleCentrePastBound", "[100, 120, 30]", "[100, -4000001, 30]", "obstacles[0].circle[1]", "from -4000000 to 4000000"},
    // Polygons: simple, as whole-pixel pairs, bounded.
    {"PolygonCrossingItself", Notched, "[[200, 50], [260, 110], [260, 50], [200, 130]]", "obstacles[1].polygon",
     "must be a simple polygon: its edges 0 and 2 meet"},
    {"PolygonOfTwoVertices", Notched, "[[200, 50], [260, 110]]", "obstacles[1].polygon", "it has 2 vertices, fewer than 3"},
    {"PolygonOfZeroArea", Notched, "[[200, 50], [230, 50], [260, 50]]", "obstacles[1].polygon", "its area is zero"},
    {"PolygonRepeatingAVertex", Notched, "[[200, 50], [200, 50], [260, 110], [200, 110]]", "obstacles[1].polygon",
     "its vertex 1 repeats vertex 0"},
    {"PolygonClosedByRepeatingTheFirst", Notched, "[[200, 50], [260, 50], [260, 110], [200, 50]]", "obstacles[1].polygon",
     "its vertex 0 repeats vertex 3"},
    {"PolygonNotAnArray", Notched, R"("square")", "obstacles[1].polygon", "must be an array"},
    {"VertexOfThreeNumbers", "[200, 50], [260, 50]", "[200, 50, 1], [260, 50]", "obstacles[1].polygon[0]",
     "must be a vertex [x, y], not an array of 3"},
    {"VertexWithFraction", "[230, 80]", "[230, 80.5]", "obstacles[1].polygon[3][1]", "not 80.5"},
    {"PolygonOfTooManyVertices", Notched, Vertices(2049), "obstacles[1].polygon", "has 2049 vertices, more than 2048"},
    // The outline's 4 vertices and 7 polygons of 2048 leave room for 2044 more.
    {"SceneOfTooManyVertices", R"({"polygon": )" + Notched + "}", Repeated(R"({"polygon": )" + SimpleVertices(2048) + "}", 8),
     "obstacles[8].polygon", "brings the scene's vertices past 16384"},
    {"TooManyObstacles", Circle, Repeated(Circle, 100000), "obstacles", "has 100001 obstacles, more than 100000"},
    // The outline lies within the field.
    {"OutlinePastTheField", "[400, 300]", "[401, 300]", "outline[2]", "must lie within the field, [0, 400] x [0, 300]"},
    {"OutlineBelowZero", "[5, 300]", "[-1, 300]", "outline[3]", "within the field"},
    {"OutlineNotSimple", "[[0, 0], [400, 0], [400, 300], [5, 300]]", "[[0, 0], [400, 300], [400, 0], [5, 300]]", "outline",
     "must be a simple polygon"},
    // The deployment.
    {"DeploymentUnknown", R"("grid:12:0.25")", R"("hexagonal")", "deployment", "is not a deployment: it must be uniform"},
    {"DeploymentJitterPastOne", R"("grid:12:0.25")", R"("grid:12:1.5")", "deployment", "jitter must be a number from 0 to 1"},
    {"DeploymentAsNumber", R"("grid:12:0.25")", "12", "deployment", "must be a text, not 12"},
    // Range regions.
    {"FactorZero", R"("factor": 0.5)", R"("factor": 0)", "range_regions[0].factor", "must be a number above 0 and at most 100, not 0"},
    {"FactorNegative", R"("factor": 0.5)", R"("factor": -2)", "range_regions[0].factor", "not -2"},
    {"FactorPastBound", R"("factor": 0.5)", R"("factor": 100.5)", "range_regions[0].factor", "not 100.5"},
    {"FactorAsText", R"("factor": 0.5)", R"("factor": "0.5")", "range_regions[0].factor", R"(not "0.5")"},
    {"FactorMissing", R"(, "factor": 0.5)", "", "range_regions[0].factor", "is missing"},
    {"RegionOfUnknownKey", R"("factor": 0.5)", R"("factor": 0.5, "name": "hall")", "range_regions[0].name", "unknown key"},
    {"RegionOfZeroArea", "[[10, 10], [60, 10], [60, 60]]", "[[10, 10], [60, 10], [110, 10]]", "range_regions[0].polygon",
     "its area is zero"},
    // The file as a whole.
    {"NotAnObject", Valid, "[400, 300]", "", "must hold one JSON object, not an array"},
    {"Empty", Valid, "", "", "not valid JSON"},
    {"TrailingText", R"("factor": 0.5}]})", R"("factor": 0.5}]} x)", "", "not valid JSON"},
};

class SceneFileRefused : public ::testing::TestWithParam<RefusedCase> {};

}  // namespace

// Checks both what the error carries, its Key(), and what its message says. An exception of
// another type is not caught here, so GoogleTest reports it as a failure.
TEST_P(SceneFileRefused, NamingTheKey)
{
    const RefusedCase& c = GetParam();
    const std::string text = Changed(c.From, c.To);
    try {
        ParseScene(text);
        // The text is cut because some cases are huge: 100000 circles take about 2.8 million
        // characters.
        FAIL() << "accepted:\n" << text.substr(0, 2000);
    } catch (const SceneFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.Key(), c.Key) << message;
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("not a scene file: ", 0), 0u) << message;
        // A fault of the file as a whole has no key, so there is no quoted name to look for in the
        // message.
        if (!c.Key.empty()) {
            // The closing quote matters: "obstacles[0]" must not be satisfied by a message that
            // names "obstacles[0].circle".
            EXPECT_NE(message.find('"' + c.Key + '"'), std::string::npos) << message;
        }
        EXPECT_NE(message.find(c.Fragment), std::string::npos) << message;
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Reader, SceneFileRefused, ::testing::ValuesIn(RefusedCases),
                         [](const auto& param) { return param.param.Name; });

TEST(SceneFileReader, ReadsEveryKey)
{
    const Scene scene = ParseScene(Valid);
    EXPECT_EQ(scene.Width, 400);
    EXPECT_EQ(scene.Height, 300);
    // Vertices keep the file's order and starting point, and the polygon is not closed by
    // repeating the first one.
    EXPECT_EQ(scene.Outline, (std::vector<NodePosition>{{0, 0}, {400, 0}, {400, 300}, {5, 300}}));
    // The size is asserted before indexing. After that, std::get throws if an obstacle was read as
    // the other shape, so the lines below check the kind as well as the values.
    ASSERT_EQ(scene.Obstacles.size(), 2u);
    EXPECT_EQ(std::get<CircularHole>(scene.Obstacles[0]), (CircularHole{100, 120, 30}));
    EXPECT_EQ(std::get<PolygonShape>(scene.Obstacles[1]).Vertices,
              (std::vector<NodePosition>{{200, 50}, {260, 50}, {260, 110}, {230, 80}, {200, 110}}));
    // The text "grid:12:0.25" gives the rule, then the spacing, then the jitter. Both numbers are
    // exact in binary, so plain equality is enough for them.
    EXPECT_EQ(scene.Placement.Rule, Deployment::Kind::Grid);
    EXPECT_EQ(scene.Placement.Spacing, 12.0);
    EXPECT_EQ(scene.Placement.Jitter, 0.25);
    ASSERT_EQ(scene.RangeRegions.size(), 1u);
    EXPECT_EQ(scene.RangeRegions[0].Factor, 0.5);
    EXPECT_EQ(scene.RangeRegions[0].Area.Vertices.size(), 3u);
    // The scene's text has no key for a mask, so reading leaves it unset even when every key is
    // given.
    EXPECT_FALSE(scene.Mask);
}

namespace {

// Rows carry no expected value because being accepted is the whole check. Several sit exactly on a
// limit whose other side is among the refused cases: a factor of 100 against 100.5, and 2048
// vertices against 2049.
struct AcceptedCase {
    std::string Name;
    std::string From, To;
};

// Edges of what a scene file may hold.
const AcceptedCase AcceptedCases[] = {
    {"WithoutOutline", R"("outline": [[0, 0], [400, 0], [400, 300], [5, 300]],)", ""},
    {"EmptyOutline", "[[0, 0], [400, 0], [400, 300], [5, 300]]", "[]"},
    {"WithoutRangeRegions", R"(,
 "range_regions": [{"polygon": [[10, 10], [60, 10], [60, 60]], "factor": 0.5}])", ""},
    {"NoObstacles", R"()" + Circle + R"(, {"polygon": )" + Notched + "}", ""},
    {"ObstacleReachingPastTheField", "[100, 120, 30]", "[-4000000, 4000000, 4000000]"},
    {"ClockwisePolygon", Notched, "[[200, 110], [230, 80], [260, 110], [260, 50], [200, 50]]"},
    {"PolygonOfMostVertices", Notched, SimpleVertices(2048)},
    {"LargestFactor", R"("factor": 0.5)", R"("factor": 100)"},
    {"KeysInAnyOrder", R"("width": 400, "height": 300)", R"("height": 300, "width": 400)"},
};

class SceneFileAccepted : public ::testing::TestWithParam<AcceptedCase> {};

}  // namespace

TEST_P(SceneFileAccepted, AsWritten)
{
    const AcceptedCase& c = GetParam();
    // Changed runs inside the macro, so its own exception for a piece that is not found also
    // counts as a failure.
    EXPECT_NO_THROW(ParseScene(Changed(c.From, c.To)));
}

INSTANTIATE_TEST_SUITE_P(Reader, SceneFileAccepted, ::testing::ValuesIn(AcceptedCases),
                         [](const auto& param) { return param.param.Name; });

TEST(SceneFileReader, LeftOutMeansTheRectangleAndNoRegion)
{
    // Obstacles stay in the text as an empty array because that key is required, unlike the
    // outline and the range regions. The uniform deployment is also the default value of
    // Deployment.
    const Scene scene = ParseScene(R"({"scene": 1, "width": 40, "height": 30, "obstacles": [], "deployment": "uniform"})");
    EXPECT_TRUE(scene.Outline.empty());
    EXPECT_TRUE(scene.Obstacles.empty());
    EXPECT_TRUE(scene.RangeRegions.empty());
    EXPECT_EQ(scene.Placement, Deployment{});
}

TEST(SceneFileWriter, WritesEveryKeyInOrder)
{
    Scene scene;
    scene.Width = 40;
    scene.Height = 30;
    scene.Obstacles.emplace_back(CircularHole{5, 6, 7});
    scene.Placement = ParseDeployment("clusters:3:2.5");
    // The outline and the range regions were not set, yet they are written as empty arrays,
    // although the reader would accept their absence. The comparison is exact, so it also fixes
    // the two-space indent, the one number per line and the final newline.
    EXPECT_EQ(SceneText(scene), R"({
  "scene": 1,
  "width": 40,
  "height": 30,
  "outline": [],
  "obstacles": [
    {
      "circle": [
        5,
        6,
        7
      ]
    }
  ],
  "deployment": "clusters:3:2.5",
  "range_regions": []
}
)");
}

// The text written reads back as the scene, and writes again as the same text.
TEST(SceneFileWriter, ReadsBackWhatItWrites)
{
    Scene scene = ParseScene(Valid);
    // One third has no finite decimal or binary form, so a writer that printed too few digits
    // would change this ratio and the factor below.
    scene.Placement = ParseDeployment("gradient:0.3333333333333333");
    // This region reaches past the 400 by 300 field on every side, which is allowed: the outline
    // is what must lie within the field.
    scene.RangeRegions.push_back({PolygonShape{{{-50, -50}, {500, -50}, {500, 400}}}, 1.0 / 3.0});
    const std::string text = SceneText(scene);
    const Scene read = ParseScene(text);
    // Equal scenes show that no value was lost; the equal text below shows that the writer's form
    // is stable when written again.
    EXPECT_EQ(read, scene);
    EXPECT_EQ(SceneText(read), text);
}

// Random scenes: polygons star-shaped about a centre (kept when simple at
// whole pixels), circles and every deployment, with a fixed seed.
TEST(SceneFileWriter, RandomScenesReadBack)
{
    // The engine's sequence is fixed by the standard, but the distributions are not, so the scenes
    // repeat with one standard library and may differ with another.
    std::mt19937_64 random(20240611);
    // Both helpers capture the engine by reference, so they draw from one sequence. Adding or
    // removing a draw changes the scenes that follow it.
    const auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto whole = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* deployments[] = {"uniform", "grid:%g:%g", "clusters:%d:%g", "gradient:%g"};
    for (int round = 0; round < 200; ++round) {
        Scene scene;
        scene.Width = whole(1, 5000);
        scene.Height = whole(1, 5000);
        // The number of obstacles is drawn once, in the initialiser, and counted down; a draw in
        // the condition would be repeated on each turn.
        for (int i = whole(0, 6); i > 0; --i) {
            if (whole(0, 1) == 0) {
                scene.Obstacles.emplace_back(CircularHole{whole(-9000, 9000), whole(-9000, 9000), whole(1, 3000)});
                continue;
            }
            const int count = whole(3, 40);
            const double cx = uniform(-1000, 6000);
            const double cy = uniform(-1000, 6000);
            PolygonShape polygon;
            for (int k = 0; k < count; ++k) {
                // Vertex k falls in the first nine tenths of sector k, so the angles rise strictly
                // around the centre. With 4 vertices, k = 1 and a draw of 0.5, the angle is 1.5 /
                // 4 of a turn, or 135 degrees.
                const double angle = 6.283185307179586 * (k + uniform(0.0, 0.9)) / count;
                const double radius = uniform(5, 800);
                // The casts drop the fraction, which can make close vertices coincide or edges
                // touch although the angles were in order.
                polygon.Vertices.push_back({static_cast<int>(cx + radius * std::cos(angle)), static_cast<int>(cy + radius * std::sin(angle))});
            }
            // A polygon spoilt by that rounding is dropped and not drawn again, so a scene may
            // have fewer obstacles than the count drawn. ParseScene would refuse it otherwise.
            if (!PolygonFault(polygon.Vertices))
                scene.Obstacles.emplace_back(std::move(polygon));
        }
        // The longest form is a grid with two %g numbers of at most 13 characters each, which
        // takes 32 characters and the terminator.
        char text[64];
        switch (whole(0, 3)) {
        case 0: std::snprintf(text, sizeof text, "%s", deployments[0]); break;
        case 1: std::snprintf(text, sizeof text, deployments[1], uniform(0.01, 500), uniform(0, 1)); break;
        case 2: std::snprintf(text, sizeof text, deployments[2], whole(1, 50), uniform(0.01, 500)); break;
        default: std::snprintf(text, sizeof text, deployments[3], uniform(0.001, 1000)); break;
        }
        // %g keeps six significant digits, so the drawn values are rounded here, before the scene
        // is complete. The comparison below therefore starts from the rounded values and tests the
        // writer's precision, not that of this format.
        scene.Placement = ParseDeployment(text);
        // Width and height are at least 1, so this triangle has an area and is accepted. Its
        // factor is a full double that was not rounded, so the writer must give enough digits to
        // recover it exactly.
        if (whole(0, 1) == 0)
            scene.RangeRegions.push_back({PolygonShape{{{0, 0}, {scene.Width, 0}, {0, scene.Height}}}, uniform(0.01, 100)});
        const std::string written = SceneText(scene);
        // The assertion ends the test at the first scene that differs and prints its text, from
        // which the case can be repeated by hand.
        ASSERT_EQ(ParseScene(written), scene) << written;
    }
}

namespace {

// An empty Canonical is what sends a row to the refusal branch, so an accepted text must have its
// canonical form filled in even when it equals Text.
struct DeploymentCase {
    std::string Text;
    std::string Canonical;  // as written back; empty when refused
    std::string Fragment;   // a part of the message of a refusal
};

// The canonical form writes out a jitter that was left out, so grid:12 becomes grid:12:0, and uses
// plain digits, so 1e1 becomes 10. A wrong number of parts gets the general message listing the
// forms, while a bad value in a right form gets one naming the part: "grid" has no spacing part,
// but "grid:" has an empty one. A number must fill its part entirely, with no leading space or
// plus sign.
const DeploymentCase DeploymentCases[] = {
    {"uniform", "uniform", ""},
    {"grid:12", "grid:12:0", ""},
    {"grid:12.5:0.25", "grid:12.5:0.25", ""},
    {"grid:1e1:1", "grid:10:1", ""},
    {"grid:0.1:0", "grid:0.1:0", ""},
    {"clusters:8:20", "clusters:8:20", ""},
    {"clusters:1:0.5", "clusters:1:0.5", ""},
    {"gradient:4", "gradient:4", ""},
    {"gradient:0.5", "gradient:0.5", ""},
    {"", "", "it must be uniform, grid:SPACING[:JITTER], clusters:K:SIGMA or gradient:RATIO"},
    {"Uniform", "", "it must be"},
    {"uniform:1", "", "it must be"},
    {"grid", "", "it must be"},
    {"grid:", "", "spacing must be a number above 0 and at most 1000000, not \"\""},
    {"grid:0", "", "spacing must be a number above 0"},
    {"grid:-1", "", "not \"-1\""},
    {"grid:+1", "", "not \"+1\""},
    {"grid: 12", "", "not \" 12\""},
    {"grid:12x", "", "not \"12x\""},
    {"grid:nan", "", "not \"nan\""},
    {"grid:inf", "", "not \"inf\""},
    {"grid:1e400", "", "not \"1e400\""},
    {"grid:12:1.5", "", "jitter must be a number from 0 to 1, not \"1.5\""},
    {"grid:12:-0.1", "", "jitter"},
    {"grid:12:0.25:1", "", "it must be"},
    {"clusters:0:5", "", "cluster count must be a whole number from 1 to 100000, not \"0\""},
    {"clusters:8.5:5", "", "cluster count"},
    {"clusters:8", "", "it must be"},
    {"clusters:8:0", "", "sigma must be a number above 0"},
    {"gradient:0", "", "ratio must be a number from 0.001 to 1000, not \"0\""},
    {"gradient:1001", "", "ratio"},
    {"gradient:4:1", "", "it must be"},
};

class DeploymentTextCase : public ::testing::TestWithParam<DeploymentCase> {};

}  // namespace

TEST_P(DeploymentTextCase, ReadsOrRefuses)
{
    const DeploymentCase& c = GetParam();
    if (!c.Canonical.empty()) {
        const Deployment deployment = ParseDeployment(c.Text);
        EXPECT_EQ(DeploymentText(deployment), c.Canonical);
        // Reading the canonical text must give the same deployment, so writing it out loses
        // nothing.
        EXPECT_EQ(ParseDeployment(DeploymentText(deployment)), deployment);
        return;
    }
    try {
        ParseDeployment(c.Text);
        FAIL() << "accepted " << c.Text;
    } catch (const SceneFileError& error) {
        // The error names the deployment key even though the text was parsed alone, outside a
        // scene.
        EXPECT_EQ(error.Key(), "deployment");
        EXPECT_NE(std::string(error.what()).find(c.Fragment), std::string::npos) << error.what();
    }
}

// No name generator is given, so the tests are numbered: the texts contain colons and dots, and
// one is empty, which test names cannot hold.
INSTANTIATE_TEST_SUITE_P(Deployment, DeploymentTextCase, ::testing::ValuesIn(DeploymentCases));

namespace {

struct PolygonCase {
    std::string Name;
    std::vector<NodePosition> Vertices;
    std::string Fault;  // empty for a simple polygon
};

// Edge i runs from vertex i to the next one, and the last edge returns to vertex 0.
// SpikeAtTheLastVertex thus has edge 2 from (0, 0) to (10, 0) and edge 3 back to (5, 0) over the
// same ground. Moving one vertex of SymmetricBowtie from (0, 10) to (0, 20) gives Bowtie, whose
// area is 50 rather than zero, so its crossing is reported. In FarCoordinates the products of
// coordinates reach 1.6e13, beyond 32-bit integers.
const PolygonCase PolygonCases[] = {
    {"Triangle", {{0, 0}, {10, 0}, {0, 10}}, ""},
    {"ConcaveC", {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}}, ""},
    {"Clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, ""},
    {"CollinearVerticesOnAnEdge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, ""},
    {"Bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 20}}, "its edges 0 and 2 meet"},
    {"VertexOnAnotherEdge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, "meet"},
    {"TwoLoopsThroughOneVertex", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}, "meet"},
    {"EdgesOverlappingAlongALine", {{0, 0}, {10, 0}, {10, 5}, {4, 5}, {4, 0}, {2, 0}, {2, -5}, {0, -5}}, "meet"},
    {"SpikeTurningBack", {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, "its edges 0 and 1 overlap"},
    {"SpikeAtTheLastVertex", {{5, 0}, {5, 10}, {0, 0}, {10, 0}}, "its edges 2 and 3 overlap"},
    {"ZeroArea", {{0, 0}, {10, 10}, {20, 20}}, "its area is zero"},
    // Its two loops cancel: refused for its area before its crossing.
    {"SymmetricBowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "its area is zero"},
    {"TwoVertices", {{0, 0}, {10, 10}}, "it has 2 vertices"},
    {"RepeatedVertex", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, "its vertex 2 repeats vertex 1"},
    {"FarCoordinates", {{-4000000, -4000000}, {4000000, -4000000}, {4000000, 4000000}, {-3999999, 4000000}}, ""},
};

class PolygonSimplicityCase : public ::testing::TestWithParam<PolygonCase> {};

}  // namespace

TEST_P(PolygonSimplicityCase, FindsTheFault)
{
    const PolygonCase& c = GetParam();
    const std::optional<std::string> fault = PolygonFault(c.Vertices);
    if (c.Fault.empty()) {
        // The streamed part is evaluated when the check fails, which is when the optional holds a
        // message, so the dereference is valid.
        EXPECT_FALSE(fault) << *fault;
        return;
    }
    // This must be fatal because the next line dereferences the optional.
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(c.Fault), std::string::npos) << *fault;
}

INSTANTIATE_TEST_SUITE_P(Polygon, PolygonSimplicityCase, ::testing::ValuesIn(PolygonCases),
                         [](const auto& param) { return param.param.Name; });

TEST(SceneFileReader, ReadsAFileAndRefusesWhatIsNotOne)
{
    const TempDir dir;
    EXPECT_EQ(ReadSceneFile(dir.Write("s.json", Valid)), ParseScene(Valid));
    // The smallest size past the limit: 16 << 20 is 16777216 bytes, and one more is added. Spaces
    // alone are not valid JSON either, so the expected message shows that the size is checked
    // before the text is parsed.
    const std::string tooLarge = dir.Write("large.json", std::string((std::size_t{16} << 20) + 1, ' '));
    const struct {
        std::string Path;
        std::string Start;
        // Zero marks a refusal that did not come from the system, such as the size limit.
        int Errno;
    } cases[] = {{dir.PathOf("none.json"), "cannot open the scene file: ", ENOENT},
                 {dir.Path().string(), "cannot open the scene file: it is a folder", EISDIR},
                 {tooLarge, "not a scene file: it is larger than 16 MiB", 0}};
    for (const auto& c : cases) {
        try {
            ReadSceneFile(c.Path);
            FAIL() << c.Path;
        } catch (const SceneFileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.Start, 0), 0u) << error.what();
            EXPECT_EQ(error.Errno(), c.Errno) << error.what();
            // These faults concern the file as a whole, so the error names no key.
            EXPECT_EQ(error.Key(), "");
        }
    }
}
