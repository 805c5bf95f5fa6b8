// The hop-profile model: its file read strictly (every refusal naming its
// line and fault), written back byte for byte, loaded within its bound, its
// score on rows worked out by hand, and the model built into the library.
#include "detectors/HopProfileModel.h"
#include "detectors/ShippedHopProfileText.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// A model file's lines: 1 the first, 2 hops, 3 intercept, 4 cut, then the
// features in their order, degree on line 5 and density on line 27.
std::vector<std::string> GoodLines()
{
    std::vector<std::string> lines{"tarvolen hop-profile model 1", "hops 4", "intercept 0.5", "cut 0.25 -1"};
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        lines.push_back("feature " + std::string(HopProfileFeatureNames[i]) + " " + std::to_string(i) + " -" +
                        std::to_string(i) + ".5");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The good lines with line `number` (from 1) replaced, or removed when `line` is absent.
std::string WithLine(std::size_t number, std::optional<std::string> line)
{
    std::vector<std::string> lines = GoodLines();
    if (line)
        lines.at(number - 1) = *line;
    else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(number - 1));
    return Joined(lines);
}

std::string WithoutLines(std::size_t first, std::size_t second)
{
    std::vector<std::string> lines = GoodLines();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(second - 1));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first - 1));
    return Joined(lines);
}

std::string WithMore(const std::string& line) { return Joined(GoodLines()) + line + "\n"; }

HopProfileModel GoodModel()
{
    HopProfileModel model;
    model.Intercept = 0.5;
    model.Cut = 0.25;
    model.DensityCut = -1;
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i) {
        model.Weights[i] = static_cast<double>(i);
        model.DensityWeights[i] = -(static_cast<double>(i) + 0.5);
    }
    return model;
}

std::string MessageOf(std::string_view text)
{
    try {
        ReadHopProfileModel(text, "m.model");
    } catch (const HopProfileModelError& error) {
        return error.what();
    }
    return "(read)";
}

struct Refusal {
    std::string Name;
    std::string Text;
    std::string Fragment;
};

std::ostream& operator<<(std::ostream& out, const Refusal& c) { return out << c.Name; }

class ModelRefused : public ::testing::TestWithParam<Refusal> {};

}  // namespace

TEST(HopProfileModelFile, TheGoodLinesReadAsTheirModel)
{
    EXPECT_EQ(ReadHopProfileModel(Joined(GoodLines()), "m.model"), GoodModel());
}

TEST_P(ModelRefused, NamingTheLineAndTheFault)
{
    const std::string message = MessageOf(GetParam().Text);
    EXPECT_EQ(message.rfind("m.model: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().Fragment), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    HopProfileModelFile, ModelRefused,
    ::testing::Values(
        Refusal{"Empty", "", "the file is empty; a hop-profile model's first line is \"tarvolen hop-profile model 1\""},
        Refusal{"FirstLineOfAnother", WithLine(1, "tarvolen model 1"),
                "line 1: the first line must be \"tarvolen hop-profile model 1\", not \"tarvolen model 1\""},
        Refusal{"FirstLineWithoutVersion", WithLine(1, "tarvolen hop-profile model"), "line 1: the first line must be"},
        Refusal{"FirstLineWithAWord", WithLine(1, "tarvolen hop-profile model one"), "line 1: the first line must be"},
        Refusal{"FirstLineAKey", WithLine(1, "hops 4"), "line 1: the first line must be"},
        Refusal{"FirstLineBlank", "\n" + Joined(GoodLines()), "line 1: the first line must be"},
        Refusal{"CommentBeforeTheFirstLine", "# fitted\n" + Joined(GoodLines()), "line 1: the first line must be"},
        Refusal{"AnotherVersion", WithLine(1, "tarvolen hop-profile model 2"),
                "line 1: version 2 is not known: this Tarvolen reads version 1"},
        Refusal{"UnknownKey", WithLine(3, "weight 0.5"),
                "line 3: \"weight\" is not a key of a hop-profile model; the keys are hops, intercept, cut and feature"},
        Refusal{"UnknownFeature", WithLine(7, "feature ball5 1 0"),
                "line 7: \"ball5\" is not a hop-profile feature; the features are degree, ball2, ball3, "
                "clustering"},
        Refusal{"FeatureNameInCapitals", WithLine(5, "feature Degree 1 0"), "line 5: \"Degree\" is not a hop-profile"},
        Refusal{"NoHops", WithLine(2, std::nullopt), "the model ends at line 26 without a hops line"},
        Refusal{"NoIntercept", WithLine(3, std::nullopt), "the model ends at line 26 without an intercept line"},
        Refusal{"NoCut", WithLine(4, std::nullopt), "the model ends at line 26 without a cut line"},
        Refusal{"NoRing2", WithLine(10, std::nullopt), "the model ends at line 26 without a feature line for \"ring2\""},
        Refusal{"NoDensity", WithLine(28, std::nullopt), "without a feature line for \"density\""},
        Refusal{"NoRing2NorLinks2", WithoutLines(10, 11),
                "the model ends at line 25 without feature lines for \"ring2\", \"links2\""},
        Refusal{"SecondHops", WithMore("hops 4"), "line 28: a second hops line (the first is line 2)"},
        Refusal{"SecondIntercept", WithMore("intercept 1"), "line 28: a second intercept line (the first is line 3)"},
        Refusal{"SecondCut", WithMore("cut 1 1"), "line 28: a second cut line (the first is line 4)"},
        Refusal{"SecondFeature", WithMore("feature degree 1 1"),
                "line 28: a second feature line for \"degree\" (the first is line 5)"},
        Refusal{"OtherHops", WithLine(2, "hops 3"), "line 2: hops must be 4, the hops the features reach, not \"3\""},
        Refusal{"HopsNotWhole", WithLine(2, "hops 4.0"), "line 2: hops must be 4, the hops the features reach, not \"4.0\""},
        Refusal{"InfiniteIntercept", WithLine(3, "intercept inf"), "line 3: \"inf\" is not a finite number"},
        Refusal{"NanCut", WithLine(4, "cut nan 0"), "line 4: \"nan\" is not a finite number"},
        Refusal{"DensityCutNotANumber", WithLine(4, "cut 0 x"), "line 4: \"x\" is not a finite number"},
        Refusal{"WeightWithTrailingText", WithLine(5, "feature degree 1.5x 0"), "line 5: \"1.5x\" is not a finite number"},
        Refusal{"DensityWeightWithAComma", WithLine(6, "feature ball2 1 0,5"), "line 6: \"0,5\" is not a finite number"},
        Refusal{"WeightWithAPlus", WithLine(5, "feature degree +1 0"), "line 5: \"+1\" is not a finite number"},
        Refusal{"WeightTooLarge", WithLine(5, "feature degree 1e999 0"), "line 5: \"1e999\" is beyond the range"},
        Refusal{"InterceptWithoutNumber", WithLine(3, "intercept"),
                "line 3: a line \"intercept NUMBER\" has 1 field after intercept, not 0"},
        Refusal{"InterceptWithTwo", WithLine(3, "intercept 1 2"),
                "line 3: a line \"intercept NUMBER\" has 1 field after intercept, not 2"},
        Refusal{"CutWithOne", WithLine(4, "cut 1"), "line 4: a line \"cut CUT DENSITY-CUT\" has 2 fields after cut, not 1"},
        Refusal{"FeatureWithoutDensityWeight", WithLine(9, "feature clustering 1"),
                "line 9: a line \"feature NAME WEIGHT DENSITY-WEIGHT\" has 3 fields after feature, not 2"},
        Refusal{"FeatureWithFour", WithLine(9, "feature clustering 1 2 3"), "has 3 fields after feature, not 4"},
        Refusal{"HopsWithTwo", WithLine(2, "hops 4 4"), "line 2: a line \"hops 4\" has 1 field after hops, not 2"},
        Refusal{"NulByte", WithLine(3, std::string("intercept 0.5\0", 14)), "line 3: a NUL byte"},
        Refusal{"NulInTheFirstLine", std::string("tarvolen\0", 9), "line 1: a NUL byte"},
        Refusal{"LongLine", WithLine(2, "# " + std::string(5000, 'x')),
                "line 2: the line is 5002 bytes long, more than the 4096"},
        Refusal{"LongNote", WithLine(2, "#" + std::string(4095, 'x')),
                "line 2: the note is 4095 bytes long, more than the 4094 a note may hold"},
        Refusal{"CarriageReturnWithin", WithLine(3, "intercept\r0.5"), "line 3: a carriage return within the line"},
        Refusal{"CarriageReturnInANote", WithLine(2, "# fitted\r\r"), "line 2: a carriage return within the line"},
        Refusal{"OverTheBound", Joined(GoodLines()) + std::string(MostHopProfileModelBytes, '\n'),
                "not a hop-profile model: it is " + std::to_string(Joined(GoodLines()).size() + MostHopProfileModelBytes) +
                    " bytes, more than the 65536"}),
    [](const auto& param) { return param.param.Name; });

TEST(HopProfileModelFile, TakesCommentsBlankLinesAnyOrderAndCrLf)
{
    std::vector<std::string> lines = GoodLines();
    std::vector<std::string> loose{lines[0], "# fitted by hand", "", "   ", "#", "feature density 22 -22.5"};
    for (std::size_t line = lines.size() - 2; line >= 4; --line)
        loose.push_back(lines[line]);
    loose.insert(loose.end(), {"  #  indented", "cut\t0.25   -1  ", "intercept 0.5", "hops 4", "# the end"});
    std::string crlf;
    for (const std::string& line : loose)
        crlf += line + "\r\n";
    const HopProfileModel model = ReadHopProfileModel(crlf, "m.model");
    HopProfileModel expected = GoodModel();
    // "# " is taken off a note, "#" alone leaves it empty, and any further space is the note's.
    expected.Notes = {"fitted by hand", "", " indented", "the end"};
    EXPECT_EQ(model, expected);
    // Without the last line's end, too.
    crlf.resize(crlf.size() - 2);
    EXPECT_EQ(ReadHopProfileModel(crlf, "m.model"), expected);
}

TEST(HopProfileModelFile, TextModelTextIsTheSameBytes)
{
    HopProfileModel model = GoodModel();
    model.Notes = {"fitted on 13 degrees x 20 seeds", "", "  indented", "ridge 1"};
    model.Intercept = 0.1;
    model.Cut = -0.0;
    model.DensityCut = 1.0 / 3.0;
    model.Weights[0] = std::numeric_limits<double>::max();
    model.Weights[1] = std::numeric_limits<double>::denorm_min();
    model.Weights[2] = -1e-300;
    model.DensityWeights[3] = 123456789.125;
    const std::string text = HopProfileModelText(model);
    const std::string start = "tarvolen hop-profile model 1\n# fitted on 13 degrees x 20 seeds\n#\n#   indented\n"
                              "# ridge 1\nhops 4\nintercept 0.1\ncut -0 0.3333333333333333\nfeature degree ";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\nfeature degree 1.7976931348623157e+308 -0.5\nfeature ball2 5e-324 -1.5\n"), std::string::npos)
        << text;
    const HopProfileModel read = ReadHopProfileModel(text, "m.model");
    EXPECT_EQ(read, model);
    EXPECT_TRUE(std::signbit(read.Cut));
    EXPECT_EQ(HopProfileModelText(read), text);
}

TEST(HopProfileModelFile, WritesNoTextItCouldNotReadBack)
{
    const auto refused = [](HopProfileModel model) {
        EXPECT_THROW(HopProfileModelText(model), std::invalid_argument);
    };
    HopProfileModel model = GoodModel();
    model.Notes = {"two\nlines"};
    refused(model);
    model.Notes = {"carriage\rreturn"};
    refused(model);
    model.Notes = {std::string(5000, 'x')};
    refused(model);
    model = GoodModel();
    model.Intercept = std::nan("");
    refused(model);
    model = GoodModel();
    model.DensityWeights[HopProfileFeatureCount - 1] = -std::numeric_limits<double>::infinity();
    refused(model);
}

namespace {

constexpr std::size_t Density = HopProfileFeatureCount - 1;

// A model whose z is the row's first feature and whose cut is Cut + DensityCut * density.
HopProfileModel FirstFeature(double cut = 0.0, double densityCut = 0.0)
{
    HopProfileModel model;
    model.Weights[0] = 1.0;
    model.Cut = cut;
    model.DensityCut = densityCut;
    return model;
}

HopProfileRow RowOf(double first, double density = 0.0)
{
    HopProfileRow row{};
    row[0] = first;
    row[Density] = density;
    return row;
}

// z = Weight · X, the model's weight on the row's first feature.
struct ScoreCase {
    std::string Name;
    double Weight;
    double X;
    double Score;
};

std::ostream& operator<<(std::ostream& out, const ScoreCase& c) { return out << c.Name; }

class ScoreOfZ : public ::testing::TestWithParam<ScoreCase> {};

}  // namespace

TEST(HopProfileModelScore, LogitIsTheInterceptAndBothSums)
{
    ASSERT_EQ(HopProfileFeatureNames[Density], "density");
    HopProfileModel model;
    model.Intercept = 0.5;
    model.Weights[1] = 2.0;
    model.Weights[Density] = -1.0;
    model.DensityWeights[1] = 3.0;
    model.DensityWeights[4] = -0.5;
    HopProfileRow row{};
    row[1] = 1.5;
    row[4] = 4.0;
    row[Density] = 2.0;
    // 0.5 + 2·1.5 − 1·2 + 3·1.5·2 − 0.5·4·2
    EXPECT_DOUBLE_EQ(model.Logit(row), 6.5);
}

TEST_P(ScoreOfZ, IsTwoOverOnePlusEToTheZAboveTheCut)
{
    HopProfileModel model = FirstFeature();
    model.Weights[0] = GetParam().Weight;
    const double z = GetParam().Weight * GetParam().X;
    ASSERT_EQ(model.Logit(RowOf(GetParam().X)), z);
    const double score = model.Score(RowOf(GetParam().X));
    EXPECT_DOUBLE_EQ(score, GetParam().Score);
    EXPECT_GE(score, 0.0);
    EXPECT_LE(score, 2.0);
    EXPECT_EQ(score < 1.0, z > 0.0);
}

// ln 3 gives 2 / (1 + 3); a z too small for e^z to leave 1 still scores
// below 1 above the cut; a z far off, or beyond a double, does not overflow.
constexpr double Largest = std::numeric_limits<double>::max();
INSTANTIATE_TEST_SUITE_P(
    HopProfileModelScore, ScoreOfZ,
    ::testing::Values(ScoreCase{"AtTheCut", 1.0, 0.0, 1.0}, ScoreCase{"Ln3", 1.0, std::log(3.0), 0.5},
                      ScoreCase{"MinusLn3", 1.0, -std::log(3.0), 1.5}, ScoreCase{"JustAbove", 1.0, 1e-300, 1.0},
                      ScoreCase{"JustBelow", 1.0, -1e-300, 1.0}, ScoreCase{"Far", 1.0, 800.0, 0.0},
                      ScoreCase{"FarBelow", 1.0, -800.0, 2.0}, ScoreCase{"Largest", 1.0, Largest, 0.0},
                      ScoreCase{"Lowest", 1.0, -Largest, 2.0}, ScoreCase{"Infinite", Largest, 4.0, 0.0},
                      ScoreCase{"MinusInfinite", -Largest, 4.0, 2.0}),
    [](const auto& param) { return param.param.Name; });

TEST(HopProfileModelScore, TheCutMovesWithTheDensity)
{
    // Cut 0.5 + 0.25 · density 2 = 1: z = 1 + ln 3 scores 0.5.
    const HopProfileModel model = FirstFeature(0.5, 0.25);
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0 + std::log(3.0), 2.0)), 0.5);
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0, 2.0)), 1.0);
    // The same z at density 0 is further above its cut of 0.5.
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0 + std::log(3.0), 0.0)), 2.0 / (1.0 + 3.0 * std::exp(0.5)));
    // Scores mirror about 1: z − cut = ±d give s and 2 − s.
    for (const double d : {0.1, 1.0, 7.5, 30.0})
        EXPECT_NEAR(model.Score(RowOf(1.0 + d, 2.0)) + model.Score(RowOf(1.0 - d, 2.0)), 2.0, 1e-15) << d;
}

TEST(HopProfileModelLoad, ReadsAFileAndNamesItsPathInEveryRefusal)
{
    const TempDir dir;
    EXPECT_EQ(LoadHopProfileModel(dir.Write("good.model", Joined(GoodLines()))), GoodModel());
    const auto message = [](const std::filesystem::path& path) -> std::string {
        try {
            LoadHopProfileModel(path);
        } catch (const HopProfileModelError& error) {
            return error.what();
        }
        return "(read)";
    };
    const std::string bad = dir.Write("bad.model", WithLine(2, "hops 3"));
    EXPECT_EQ(message(bad).rfind(bad + ": line 2: hops must be 4", 0), 0u) << message(bad);
    const std::string missing = dir.PathOf("missing.model");
    EXPECT_EQ(message(missing), missing + ": cannot open the hop-profile model: No such file or directory");
    EXPECT_EQ(message(dir.Path()), dir.Path().string() + ": cannot open the hop-profile model: it is a folder");
    const std::string large = dir.Write("large.model", Joined(GoodLines()) + std::string(MostHopProfileModelBytes, '#'));
    EXPECT_EQ(message(large), large + ": not a hop-profile model: it is larger than the 65536 bytes a model may hold");
}

TEST(HopProfileModelLoad, StopsAtTheBoundOnAFileWithoutEnd)
{
    if (!std::filesystem::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero";
    EXPECT_THROW(LoadHopProfileModel("/dev/zero"), HopProfileModelError);
}

TEST(ShippedHopProfileModel, IsTheFileInTheRepositoryReadOnceAndWrittenBackTheSame)
{
    EXPECT_EQ(ShippedHopProfileModelText(), ReadWholeFile(TARVOLEN_SHIPPED_MODEL));
    const HopProfileModel& shipped = ShippedHopProfileModel();
    EXPECT_EQ(shipped, ReadHopProfileModel(ShippedHopProfileModelText(), "hop-profile.model"));
    EXPECT_EQ(HopProfileModelText(shipped), ShippedHopProfileModelText());
    EXPECT_FALSE(shipped.Notes.empty());
}

TEST(ShippedHopProfileModel, IsOneModelForEveryThread)
{
    std::vector<const HopProfileModel*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < seen.size(); ++k)
        threads.emplace_back([&seen, k] { seen[k] = &ShippedHopProfileModel(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const HopProfileModel* model : seen)
        EXPECT_EQ(model, &ShippedHopProfileModel());
}
