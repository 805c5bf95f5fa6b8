// detect --score: the counts and ratios checked against the truth command
// and against neighbours and border distances worked out here by brute force.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Coordinates are 64-bit so that the squared distances below can be summed exactly in integers.
struct Position {
    std::int64_t X;
    std::int64_t Y;
};

// Reads the node count, then that many x y pairs. The order in the file is kept, so the index in
// the vector is the id that reports use for the node. A file that cannot be opened leaves the
// count at 0 and gives an empty vector, with no failure recorded here.
std::vector<Position> ReadPositions(const std::string& path)
{
    std::ifstream file(path);
    std::size_t count = 0;
    file >> count;
    std::vector<Position> nodes(count);
    for (Position& p : nodes)
        file >> p.X >> p.Y;
    return nodes;
}

// A non-zero status is recorded as a failure but does not return, since ASSERT needs a void
// function. Output that is not JSON then makes parse throw, which ends the test.
nlohmann::json RunJson(const std::vector<std::string>& arguments)
{
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    return nlohmann::json::parse(outcome.Out);
}

// Turning id lists into sets makes the comparisons below blind to the order in which a command
// lists its ids.
std::set<int> IdSet(const nlohmann::json& array) { return {array.begin(), array.end()}; }

// The comparison is strict, so a node at exactly the range is not near. With range 18, an offset
// of (17, 5) gives 314 < 324 and counts, while (18, 0) gives 324 and does not.
bool Near(const Position& a, const Position& b, double range)
{
    const std::int64_t dx = a.X - b.X;
    const std::int64_t dy = a.Y - b.Y;
    return static_cast<double>(dx * dx + dy * dy) < range * range;
}

// Distance to the rectangle 0 .. W-1 x 0 .. H-1 of a position inside it, or to a hole's circle.
double BorderDistance(const nlohmann::json& truth, const Position& p)
{
    // Positions run from 0 to width - 1, so a width of 220 puts the right border at x = 219, and a
    // node there has distance 0.
    const std::int64_t w = truth["width"].get<std::int64_t>() - 1;
    const std::int64_t h = truth["height"].get<std::int64_t>() - 1;
    double distance = static_cast<double>(std::min({p.X, w - p.X, p.Y, h - p.Y}));
    for (const auto& hole : truth["holes"]) {
        const double dx = static_cast<double>(p.X - hole["x"].get<std::int64_t>());
        const double dy = static_cast<double>(p.Y - hole["y"].get<std::int64_t>());
        // The absolute value measures to the circle itself, from either side. A node 42 from the
        // centre of a hole of radius 30 is 12 from its border.
        distance = std::min(distance, std::fabs(std::hypot(dx, dy) - hole["radius"].get<double>()));
    }
    return distance;
}

// Truth is a subset of TruthPlus, because ExpectedSets starts each node's membership of the larger
// set from the smaller. Flagged is what the detector marked, whether rightly or not.
struct Expected {
    std::set<int> Truth, TruthPlus, Flagged;
};

// Generates one network with its truth file for each test, and holds the independent scoring that
// the tests compare with the command's own. ExpectedSets works out who belongs to which set, and
// ExpectScore turns those sets into outcomes and ratios.
class ScoredNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CommandOutcome made = RunInProcess({"generate", "--nodes", "700", "--width", "220", "--height", "200",
                                                  "--holes", "2", "--seed", "9", "-o", file_, "--truth", truthFile_});
        // A fatal failure in SetUp keeps the test body from running, so no test reads files that
        // were not made.
        ASSERT_EQ(made.Status, 0) << made.Err;
        nodes_ = ReadPositions(file_);
        std::ifstream truth(truthFile_);
        truth_ = nlohmann::json::parse(truth);
    }

    // T and T+ among the first `centres` nodes, from the truth command's α-boundary.
    Expected ExpectedSets(const nlohmann::json& report, bool band) const
    {
        // The truth command is run on the whole network, so this set also holds ids beyond the
        // judged centres. The one-hop search below needs them.
        const std::set<int> alpha = IdSet(RunJson({"truth", file_, "--json"})["alpha_boundary"]);
        Expected e;
        // The flags come from the report under test: what is checked is how they are scored, not
        // whether the detector chose well.
        e.Flagged = IdSet(report["boundary"]);
        const int judged = report["centres"].get<int>();
        // The judged nodes are the ids 0 to centres - 1. Later nodes enter neither set, even when
        // they lie on the boundary, so they cannot count as missed.
        for (int i = 0; i < judged; ++i) {
            const auto& p = nodes_[static_cast<std::size_t>(i)];
            const bool inTruth = alpha.count(i) > 0;
            bool plus = inTruth;
            // With a truth file, T+ adds the nodes less than 18 from the field's border or a hole.
            // Without one, it adds the nodes less than 18 from a truth node. That search runs over
            // all nodes, because a judged node may owe its place to a neighbour that is not judged
            // itself.
            if (band)
                plus = plus || BorderDistance(truth_, p) < 18.0;
            else
                for (int j = 0; j < static_cast<int>(nodes_.size()) && !plus; ++j)
                    plus = j != i && alpha.count(j) > 0 && Near(p, nodes_[static_cast<std::size_t>(j)], 18.0);
            if (inTruth)
                e.Truth.insert(i);
            if (plus)
                e.TruthPlus.insert(i);
        }
        return e;
    }

    // Sorts the ids into outcomes, then compares ids, counts and ratios. An ASSERT here returns
    // only from this helper, not from the test that called it.
    static void ExpectScore(const nlohmann::json& score, const Expected& e)
    {
        std::set<int> found, accepted, falseAlarms, missed;
        // Each flagged id gets exactly one outcome. Truth has to be asked first: its nodes are in
        // TruthPlus as well, and the other order would put every found node among the accepted.
        for (const int id : e.Flagged) {
            if (e.Truth.count(id))
                found.insert(id);
            else if (e.TruthPlus.count(id))
                accepted.insert(id);
            else
                falseAlarms.insert(id);
        }
        // Only nodes of T can be missed. An unflagged node that is in T+ alone costs nothing.
        for (const int id : e.Truth)
            if (!e.Flagged.count(id))
                missed.insert(id);
        EXPECT_EQ(IdSet(score["outcomes"]["found"]), found);
        EXPECT_EQ(IdSet(score["outcomes"]["accepted"]), accepted);
        EXPECT_EQ(IdSet(score["outcomes"]["false_alarm"]), falseAlarms);
        EXPECT_EQ(IdSet(score["outcomes"]["missed"]), missed);
        EXPECT_EQ(score["alpha_boundary"], e.Truth.size());
        EXPECT_EQ(score["truth_plus_nodes"], e.TruthPlus.size());
        EXPECT_EQ(score["flagged"], e.Flagged.size());
        // Both sets are denominators below, so an empty one stops the check before it divides by
        // zero.
        ASSERT_FALSE(e.Truth.empty());
        ASSERT_FALSE(e.Flagged.empty());
        // Accepted nodes raise precision but not recall. With 40 truth nodes and 50 flagged, of
        // which 36 are found and 10 accepted, recall is 36/40 = 0.9 and precision is 46/50 = 0.92.
        const double recall = static_cast<double>(found.size()) / static_cast<double>(e.Truth.size());
        const double precision = static_cast<double>(found.size() + accepted.size()) / static_cast<double>(e.Flagged.size());
        EXPECT_DOUBLE_EQ(score["recall"].get<double>(), recall);
        EXPECT_DOUBLE_EQ(score["precision"].get<double>(), precision);
        // F1 gets a small tolerance, as the same formula evaluated in another order may differ in
        // the last bits.
        EXPECT_NEAR(score["f1"].get<double>(), 2 * recall * precision / (recall + precision), 1e-12);
        // The intervals are not recomputed. They only have to contain their ratio, and the ends
        // may equal it, as when a ratio of 1 has an upper end of 1.
        for (const char* ratio : {"recall", "precision"}) {
            const auto& interval = score[std::string(ratio) + "_interval"];
            EXPECT_LE(interval[0].get<double>(), score[ratio].get<double>());
            EXPECT_GE(interval[1].get<double>(), score[ratio].get<double>());
        }
    }

    // This must stay ahead of the two paths: members are initialised in the order of declaration,
    // and both paths are built from the folder.
    TempDir dir_;
    std::string file_ = dir_.PathOf("net.txt");
    std::string truthFile_ = dir_.PathOf("net.json");
    std::vector<Position> nodes_;
    nlohmann::json truth_;
};

}  // namespace

// Without --truth the command has no field or holes to measure from, so T+ has to be the one-hop
// set and the report names no truth file.
TEST_F(ScoredNetwork, OneHopTruthAgreesWithBruteForce)
{
    const nlohmann::json report = RunJson({"detect", file_, "--json", "--score"});
    EXPECT_EQ(report["score"]["truth_plus"], "one hop");
    EXPECT_TRUE(report["score"]["truth_file"].is_null());
    ExpectScore(report["score"], ExpectedSets(report, false));
}

// The same network and flags as in the one-hop test, but giving the truth file switches T+ to the
// band along the border and the holes.
TEST_F(ScoredNetwork, BorderBandTruthAgreesWithBruteForce)
{
    const nlohmann::json report = RunJson({"detect", file_, "--json", "--score", "--truth", truthFile_});
    EXPECT_EQ(report["score"]["truth_plus"], "border band");
    ExpectScore(report["score"], ExpectedSets(report, true));
}

TEST_F(ScoredNetwork, EveryCentreAndPerCentreMarksAreScoredToo)
{
    const nlohmann::json report =
        RunJson({"detect", file_, "--json", "--score", "--centres", "all", "--marks", "per-centre", "--truth", truthFile_});
    // ExpectedSets takes its loop bound from this figure, so a report that judged fewer nodes
    // would otherwise be checked against a smaller truth and could still agree.
    EXPECT_EQ(report["centres"], nodes_.size());
    ExpectScore(report["score"], ExpectedSets(report, true));
}

// A picture or an export shows every node's flags, and the score is counted
// from those: it must be the score of the truth all the same, under either
// T+, for a few centres and for all.
TEST_F(ScoredNetwork, ScoresWithAPictureOrAnExportAgreeWithBruteForce)
{
    const struct {
        const char* Output;
        const char* File;
    } outputs[] = {{"--png", "scored.png"}, {"--svg", "scored.svg"}, {"--csv", "nodes.csv"}, {"--graphml", "net.graphml"}};
    // Four outputs, two kinds of T+ and two choices of centres make 16 runs. The trace names the
    // combination, since a failure inside ExpectScore would not tell which run it came from.
    for (const auto& output : outputs)
        for (const bool band : {false, true})
            for (const bool everyNode : {false, true}) {
                SCOPED_TRACE(std::string(output.Output) + (band ? ", border band" : ", one hop") +
                             (everyNode ? ", every node" : ", 121 centres"));
                std::vector<std::string> command{"detect", file_, "--json", "--score", output.Output, dir_.PathOf(output.File)};
                if (band)
                    command.insert(command.end(), {"--truth", truthFile_});
                if (everyNode)
                    command.insert(command.end(), {"--centres", "all", "--marks", "per-centre"});
                // Parsing the output also shows that writing a picture or an export leaves nothing
                // but the JSON report on the output stream.
                const nlohmann::json report = RunJson(command);
                ExpectScore(report["score"], ExpectedSets(report, band));
            }
}

// The figures expected in the text come from a JSON run on the same file, so the two forms are
// held to each other and no number is fixed here.
TEST_F(ScoredNetwork, TextLineTellsTheJsonFigures)
{
    const nlohmann::json score = RunJson({"detect", file_, "--json", "--score"})["score"];
    const CommandOutcome text = RunInProcess({"detect", file_, "--score"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    const std::vector<std::string> lines = SplitLines(text.Out);
    ASSERT_GE(lines.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix. The
    // score has to be the last line, directly after the boundary nodes.
    EXPECT_EQ(lines[lines.size() - 2].rfind("Boundary nodes (", 0), 0u);
    const std::string& line = lines.back();
    char recall[16];
    std::snprintf(recall, sizeof recall, "%.3f", score["recall"].get<double>());
    // With 36 of 40 truth nodes found this is " (36/40, 95% ", the text between the recall and its
    // interval.
    const std::string counts = " (" + std::to_string(score["found"].get<int>()) + "/" +
                               std::to_string(score["alpha_boundary"].get<int>()) + ", 95% ";
    EXPECT_EQ(line.rfind(std::string("Score: recall ") + recall + counts, 0), 0u) << line;
    EXPECT_NE(line.find("false alarms " + std::to_string(score["false_alarms"].get<int>())), std::string::npos) << line;
}

TEST_F(ScoredNetwork, WithoutScoreTheReportIsUnchanged)
{
    const CommandOutcome plain = RunInProcess({"detect", file_, "--json"});
    nlohmann::json scored = RunJson({"detect", file_, "--json", "--score"});
    // Once the score is taken out, everything else must equal the plain report, so scoring may add
    // its own key but change no other.
    scored.erase("score");
    EXPECT_EQ(nlohmann::json::parse(plain.Out), scored);
    const std::string text = RunInProcess({"detect", file_}).Out;
    EXPECT_EQ(text.find("Score:"), std::string::npos);
}

// Each judged node is painted in its outcome's colour at its own pixel.
TEST_F(ScoredNetwork, ScoredPictureColoursNodesByOutcome)
{
    // Sparse enough that most judged nodes stand clear of every other marker.
    const std::string sparse = dir_.PathOf("sparse.txt");
    ASSERT_EQ(RunInProcess({"generate", "--nodes", "300", "--width", "220", "--height", "200", "--seed", "9", "-o", sparse}).Status, 0);
    // The ids in the report now refer to the sparse network. With the nodes from SetUp they would
    // look up the wrong positions.
    nodes_ = ReadPositions(sparse);
    const std::string png = dir_.PathOf("scored.png");
    const nlohmann::json report = RunJson({"detect", sparse, "--json", "--score", "--png", png});
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png)));
    // Without --fit the picture has a fixed height, and one unit of the field is one pixel with no
    // shift, which lets the check below use node coordinates as pixel coordinates.
    EXPECT_EQ(image.height(), 500);
    EXPECT_GT(image.width(), 500);  // the legend stands right of the drawing area
    const std::pair<const char*, QColor> looks[] = {{"found", QColor(0, 114, 178)},
                                                   {"false_alarm", QColor(213, 94, 0)},
                                                   {"interior", QColor(0, 158, 115)}};
    int checked = 0;
    for (const auto& [outcome, colour] : looks) {
        for (const int id : report["score"]["outcomes"][outcome]) {
            const Position& p = nodes_[static_cast<std::size_t>(id)];
            // A judged node or a ring close by may be painted over it.
            bool crowded = false;
            // A node with another less than 7 pixels away is skipped, whatever that other node's
            // outcome.
            for (int other = 0; other < static_cast<int>(nodes_.size()); ++other)
                crowded = crowded || (other != id && Near(p, nodes_[static_cast<std::size_t>(other)], 7.0));
            if (crowded)
                continue;
            EXPECT_EQ(image.pixelColor(static_cast<int>(p.X), static_cast<int>(p.Y)), colour) << outcome << " node " << id;
            ++checked;
        }
    }
    // If crowding skipped nearly every node, the loop would pass having compared almost nothing,
    // so at least six pixels must have been checked.
    EXPECT_GT(checked, 5);
}

TEST_F(ScoredNetwork, FittedPicturesHoldTheWholeField)
{
    const std::string scored = dir_.PathOf("scored.png");
    const std::string plain = dir_.PathOf("plain.png");
    ASSERT_EQ(RunInProcess({"detect", file_, "--score", "--png", scored, "--fit"}).Status, 0);
    ASSERT_EQ(RunInProcess({"detect", file_, "--png", plain, "--fit"}).Status, 0);
    // The extremes start reversed, so the first node sets all four.
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const Position& p : nodes_) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(plain)));
    // The frame leaves 10 pixels on each side, and one more because both end pixels count. Nodes
    // from x = 5 to x = 210 need 205 + 21 = 226 pixels.
    EXPECT_EQ(image.size(), QSize(static_cast<int>(right - left + 21), static_cast<int>(bottom - top + 21)));
    // The rightmost node, drawn black at its place less the frame's origin.
    const auto rightmost = std::max_element(nodes_.begin(), nodes_.end(), [](auto& a, auto& b) { return a.X < b.X; });
    // Subtracting left and adding the margin of 10 gives the node's centre, and the sample is
    // taken two pixels to the left of it. Any colour but white will do.
    const QColor edge = image.pixelColor(static_cast<int>(rightmost->X - left + 10 - 2), static_cast<int>(rightmost->Y - top + 10));
    EXPECT_NE(edge, QColor(Qt::white));
    ASSERT_TRUE(image.load(QString::fromStdString(scored)));
    // Only the height is compared for the scored picture, as its legend adds to the width.
    EXPECT_EQ(image.height(), static_cast<int>(bottom - top + 21));
}

namespace {

struct RejectCase {
    std::string Name;
    std::vector<std::string> Arguments;  // "{file}" is a small network, "{bad}" a file that is not JSON
    // In this table 2 goes with options that are refused, and 1 with a truth file that cannot be
    // opened or parsed.
    int Status;
    // Only the start of the message is given, and it may hold the same placeholders as the
    // arguments.
    std::string ErrStart;
};

const RejectCase RejectCases[] = {
    {"TruthNeedsScore", {"detect", "{file}", "--truth", "{bad}"}, 2, "tarvolen-cli: --truth requires --score"},
    {"AlphaRadiusNeedsScore", {"detect", "{file}", "--alpha-radius", "9"}, 2, "tarvolen-cli: --alpha-radius requires --score"},
    {"AlphaRadiusNotExact", {"detect", "{file}", "--score", "--alpha-radius", "18.3"}, 2, "tarvolen-cli: --alpha-radius: the radius"},
    {"MissingTruthFile", {"detect", "{file}", "--score", "--truth", "/nonexistent/t.json"}, 1,
     "tarvolen-cli: /nonexistent/t.json: cannot open the truth file"},
    {"TruthFileNotJson", {"detect", "{file}", "--score", "--truth", "{bad}"}, 1, "tarvolen-cli: {bad}: not a truth file"},
    // Without --alpha-radius the range is the radius, and the message names it.
    {"RangeNotExactForScore", {"detect", "{file}", "--score", "--range", "18.3"}, 2, "tarvolen-cli: --range: the radius 18.3 "},
    // 4r² underflows to 0, which is whole but not positive.
    {"AlphaRadiusUnderflows", {"detect", "{file}", "--score", "--alpha-radius", "1e-300"}, 2, "tarvolen-cli: --alpha-radius: the radius 1e-300 "},
    {"AlphaRadiusSmallest", {"detect", "{file}", "--score", "--alpha-radius", "5e-324"}, 2, "tarvolen-cli: --alpha-radius: the radius 5e-324 "},
    {"GenerateRangeNotANumber", {"generate", "--nodes", "3", "--range", "nan", "--truth", "{bad}"}, 2, "tarvolen-cli: --range"},
    {"UnknownMarks", {"detect", "{file}", "--marks", "sometimes"}, 2, "tarvolen-cli: --marks"},
    {"CentresNotACount", {"detect", "{file}", "--centres", "many"}, 2, "tarvolen-cli: --centres"},
};

class ScoreOptionsRejected : public ::testing::TestWithParam<RejectCase> {};

}  // namespace

TEST_P(ScoreOptionsRejected, WithAMessage)
{
    const RejectCase& c = GetParam();
    const TempDir dir;
    // This network is well formed, so a refusal comes from the options or the truth file and not
    // from the nodes.
    const std::string file = dir.Write("net.txt", "3\n10 10\n20 10\n10 20\n");
    // The closing brace is left out, which makes the text invalid JSON although it starts like a
    // truth file.
    const std::string bad = dir.Write("bad.json", "{\"width\": 3");
    ExpectRejected(c.Arguments, c.Status, c.ErrStart, {{"{file}", file}, {"{bad}", bad}});
}

INSTANTIATE_TEST_SUITE_P(Detect, ScoreOptionsRejected, ::testing::ValuesIn(RejectCases),
                         [](const auto& param) { return param.param.Name; });

// With nothing judged, no ratio has a denominator: null, not 0.
TEST(ScoreWithoutDenominators, AreNullAndNone)
{
    const TempDir dir;
    const std::string file = dir.Write("net.txt", "3\n10 10\n20 10\n10 20\n");
    // Zero centres leave both T and the flagged set empty, so recall and precision are each 0/0,
    // and F1 has nothing to be made from.
    const nlohmann::json score = RunJson({"detect", file, "--json", "--score", "--centres", "0"})["score"];
    for (const char* key : {"recall", "recall_interval", "precision", "precision_interval", "f1"})
        EXPECT_TRUE(score[key].is_null()) << key;
    // A count of nothing is still a number, so this stays 0 where the ratios are null.
    EXPECT_EQ(score["judged"], 0);
    const std::string line = SplitLines(RunInProcess({"detect", file, "--score", "--centres", "0"}).Out).back();
    EXPECT_EQ(line.rfind("Score: recall none (0/0), precision none (0/0), F1 none;", 0), 0u) << line;
}
