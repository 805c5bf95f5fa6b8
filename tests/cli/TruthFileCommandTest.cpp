// generate --truth records the network it was made for, and detect --score
// --truth refuses the truth file of another network or of another range.
#include "network/NodeFileReader.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "truth/FieldTruthFile.h"
#include "truth/PositionsDigest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A network with holes and its truth file, as generate writes them.
class TruthFileOfANetwork : public ::testing::Test {
protected:
    // An ASSERT that fails here also keeps the test's body from running, so a test can rely on
    // both files being there and on json_ holding the parsed truth file.
    void SetUp() override
    {
        const CommandOutcome made = Generate("700", "9", net_, {"--truth", truth_});
        ASSERT_EQ(made.Status, 0) << made.Err;
        json_ = nlohmann::json::parse(ReadWholeFile(truth_));
    }

    // The field of 220 by 200 and the two holes are fixed, so two networks made here differ by
    // node count, seed or the options in `more`. No --range is given, which leaves the truth file
    // with generate's default.
    static CommandOutcome Generate(const std::string& nodes, const std::string& seed, const std::string& path,
                                   std::vector<std::string> more = {})
    {
        std::vector<std::string> arguments{"generate", "--nodes", nodes, "--width", "220", "--height", "200",
                                           "--holes", "2", "--seed", seed, "-o", path};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunInProcess(arguments);
    }

    // The truth file less the given keys, as an older version would have written it.
    std::string TruthWithout(const std::vector<std::string>& keys) const
    {
        // The keys are erased from a copy, so json_ stays whole and one test can ask for several
        // partial files. nlohmann::json sorts its keys, so the partial file has them in
        // alphabetical order, not in the order generate wrote them. The file name is the same on
        // each call: use one result before asking for the next.
        nlohmann::json json = json_;
        for (const std::string& key : keys)
            json.erase(key);
        return dir_.Write("partial.json", json.dump(2));
    }

    // Without further options the report is the plain one; tests that parse the outcome's Out pass
    // --json in `more`.
    CommandOutcome Detect(const std::string& nodeFile, const std::string& truthFile, std::vector<std::string> more = {}) const
    {
        std::vector<std::string> arguments{"detect", nodeFile, "--score", "--truth", truthFile};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunInProcess(arguments);
    }

    // Must stay declared before net_ and truth_: members are initialised in order of declaration,
    // and the two paths are built from it.
    TempDir dir_;
    std::string net_ = dir_.PathOf("net.txt");
    std::string truth_ = dir_.PathOf("truth.json");
    nlohmann::json json_;
};

}  // namespace

TEST_F(TruthFileOfANetwork, RecordsTheCountAndDigestOfTheNodeFile)
{
    // The expected values come from reading the written node file back, not from the 700 asked
    // for, so the test ties the truth file to what a later detect will read.
    const std::vector<NodePosition> positions = ParseNodeText(ReadWholeFile(net_), "net.txt");
    EXPECT_EQ(json_["nodes"], positions.size());
    EXPECT_EQ(json_["positions_xxh3_64"], PositionsDigestText(PositionsDigestOf(positions)));
    // The keys of 0.2.0 come first, in their order; the network's after them.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(ReadWholeFile(truth_));
    // The order is taken from an ordered_json, which keeps the keys as they stand in the file;
    // json_ has sorted them and could not show it.
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"width", "height", "range", "seed", "holes", "nodes", "positions_xxh3_64"}));
}

TEST_F(TruthFileOfANetwork, IsAcceptedForItsOwnNetworkWithoutAWord)
{
    const CommandOutcome scored = Detect(net_, truth_, {"--json"});
    ASSERT_EQ(scored.Status, 0) << scored.Err;
    // The status alone would not do: a truth file accepted with a warning exits with 0 too, so the
    // silence on standard error is what shows a full match.
    EXPECT_EQ(scored.Err, "");
    EXPECT_EQ(nlohmann::json::parse(scored.Out)["score"]["truth_plus"], "border band");
    // The same network from standard input.
    const CommandOutcome piped = RunInProcess({"detect", "-", "--score", "--truth", truth_}, ReadWholeFile(net_));
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(piped.Err, "");
}

// The digest is of the positions as read, not of the file's bytes.
TEST_F(TruthFileOfANetwork, AcceptsTheSamePositionsWrittenOtherwise)
{
    const std::vector<NodePosition> positions = ParseNodeText(ReadWholeFile(net_), "net.txt");
    // Leading blanks, plus signs, a tab and CRLF line ends change the bytes but not the numbers: a
    // node at 12, 34 is written as "12  +34\r\n" and must still read as 12 and 34.
    std::string text = "  +" + std::to_string(positions.size()) + "\t";
    for (const NodePosition& p : positions)
        text += std::to_string(p.X) + "  +" + std::to_string(p.Y) + "\r\n";
    // The count at the top says how many pairs belong to the network, so what follows the last one
    // must change neither the count nor the digest.
    text += "5 6 and more after the last pair\n";
    const CommandOutcome outcome = Detect(dir_.Write("respaced.txt", text), truth_);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
}

TEST_F(TruthFileOfANetwork, WrittenToStandardOutputIsTheSameFile)
{
    // The same node count and seed must give the same network again, though its node file has
    // another name. Comparing standard output with the file byte for byte also shows that nothing
    // else is printed there when the truth goes to "-".
    const CommandOutcome made = Generate("700", "9", dir_.PathOf("again.txt"), {"--truth", "-"});
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_EQ(made.Out, ReadWholeFile(truth_));
}

namespace {

struct OtherNetworkCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts there.
    std::string Name;
    std::string Nodes, Seed;  // of the other network, generated in the same field
    // What standard error holds right after the truth file's path. The test fills in "{digest}"
    // and "{other}", which are known only once the files are generated.
    std::string ErrAfterTruthPath;
};

// The first case keeps the count at 700 and changes the seed, so the digest alone tells the
// networks apart; its text stops before the other network's digest, which the test does not work
// out. The second has 699 nodes, and the message must then speak of the count and not of the
// digest.
const OtherNetworkCase OtherNetworkCases[] = {
    {"SameCountOtherPositions", "700", "10",
     ": the truth file is of another network: it records the positions digest {digest}, the 700 positions of {other} have "},
    {"OtherCount", "699", "9", ": the truth file is of another network: it records 700 nodes, {other} has 699\n"},
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TruthFileOfAnotherNetwork : public TruthFileOfANetwork, public ::testing::WithParamInterface<OtherNetworkCase> {};

}  // namespace

TEST_P(TruthFileOfAnotherNetwork, IsRefusedNamingBothFiles)
{
    const OtherNetworkCase& c = GetParam();
    const std::string other = dir_.PathOf("other.txt");
    ASSERT_EQ(Generate(c.Nodes, c.Seed, other).Status, 0);
    const CommandOutcome outcome = Detect(other, truth_, {"--json"});
    EXPECT_EQ(outcome.Status, 1);
    // Even with --json nothing may reach standard output: the refusal has to come before any part
    // of the report is written.
    EXPECT_EQ(outcome.Out, "");
    const std::string expected = "tarvolen-cli: " + truth_ +
                                 Substituted(c.ErrAfterTruthPath, {{"{digest}", json_["positions_xxh3_64"]}, {"{other}", other}});
    EXPECT_EQ(outcome.Err.substr(0, expected.size()), expected) << outcome.Err;
    // The comparison above covers just the start of the text, so this line makes sure that no
    // second message follows it.
    EXPECT_EQ(SplitLines(outcome.Err).size(), 1u) << outcome.Err;
}

// The lambda gives each case its table name in place of an index, as in
// Detect/TruthFileOfAnotherNetwork.IsRefusedNamingBothFiles/OtherCount.
INSTANTIATE_TEST_SUITE_P(Detect, TruthFileOfAnotherNetwork, ::testing::ValuesIn(OtherNetworkCases),
                         [](const auto& param) { return param.param.Name; });

// One node one pixel off is another network.
TEST_F(TruthFileOfANetwork, RefusesANetworkWithOneNodeMoved)
{
    std::vector<NodePosition> positions = ParseNodeText(ReadWholeFile(net_), "net.txt");
    // Index 350 lies in the middle of the 700 nodes. The count stays equal, so the refusal can
    // come from the digest alone.
    positions[350].Y += 1;
    std::string text = std::to_string(positions.size()) + "\n";
    for (const NodePosition& p : positions)
        text += std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
    const CommandOutcome outcome = Detect(dir_.Write("moved.txt", text), truth_);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Err.find("the truth file is of another network: it records the positions digest"), std::string::npos)
        << outcome.Err;
}

// Older files cannot be checked, or only by their count: accepted with one
// warning line, and scored as the full file is.
TEST_F(TruthFileOfANetwork, WithoutDigestIsAcceptedWithOneWarning)
{
    // The run with the complete truth file is the yardstick: the partial files below must lead to
    // the same report.
    const CommandOutcome full = Detect(net_, truth_, {"--json"});
    ASSERT_EQ(full.Status, 0) << full.Err;
    // The table is local because its warnings contain net_, which exists only within a running
    // test. Removing "nodes" alone is not among the cases, since that file is refused and not
    // warned about.
    const struct {
        std::vector<std::string> Removed;
        std::string Warning;
    } cases[] = {
        {{"nodes", "positions_xxh3_64"},
         ": warning: the truth file records no node count and no positions digest, so it cannot be checked against the "
         "network of " + net_ + "\n"},
        {{"positions_xxh3_64"},
         ": warning: the truth file records no positions digest, so only its node count (700) is checked against the "
         "network of " + net_ + "\n"},
    };
    for (const auto& c : cases) {
        const std::string partial = TruthWithout(c.Removed);
        const CommandOutcome outcome = Detect(net_, partial, {"--json"});
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        // Compared as a whole, not by its start, so a second warning or a missing line end fails
        // the test.
        EXPECT_EQ(outcome.Err, "tarvolen-cli: " + partial + c.Warning);
        nlohmann::json report = nlohmann::json::parse(outcome.Out);
        nlohmann::json expected = nlohmann::json::parse(full.Out);
        // The two runs were given truth files of different names, so this entry is dropped from
        // both reports before they are compared.
        report["score"].erase("truth_file");
        expected["score"].erase("truth_file");
        EXPECT_EQ(report, expected);
    }
}

// A missing digest weakens the check but does not switch it off: with 700 recorded and 699 read,
// the command must refuse. The exact text also shows that the warning about the missing digest is
// not printed ahead of the refusal.
TEST_F(TruthFileOfANetwork, CountWithoutDigestMustStillMatch)
{
    const std::string other = dir_.PathOf("other.txt");
    ASSERT_EQ(Generate("699", "9", other).Status, 0);
    const std::string partial = TruthWithout({"positions_xxh3_64"});
    const CommandOutcome outcome = Detect(other, partial);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err,
              "tarvolen-cli: " + partial + ": the truth file is of another network: it records 700 nodes, " + other + " has 699\n");
}

// The network is the file's own here, so the refusal is about the form of the truth file: a digest
// may not stand without its count, while a count without a digest is accepted.
TEST_F(TruthFileOfANetwork, DigestWithoutCountIsRefused)
{
    const std::string partial = TruthWithout({"nodes"});
    const CommandOutcome outcome = Detect(net_, partial);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "tarvolen-cli: " + partial +
                               ": not a truth file: \"positions_xxh3_64\" is given without \"nodes\"\n");
}

namespace {

struct RangeCase {
    std::string Name;
    std::vector<std::string> Generate;  // options of generate besides --truth
    std::vector<std::string> Detect;    // options of detect besides --score --truth
    // 2 when --range contradicts the truth file, against the 1 that the other tests here expect
    // when the truth file itself is refused.
    int Status;
    // The start of standard error for a refusal; a case with status 0 leaves it empty, and the
    // test then wants no output there at all.
    std::string Err;  // "{truth}" is the truth file
};

// 17.25 against 17.5 share their whole part, so a comparison cut down to whole numbers would miss
// the difference. "20.0" against 20 must agree, so the values are compared as numbers and not as
// text. GivenAsTheDefault pins the 18 that generate records when it gets no --range.
const RangeCase RangeCases[] = {
    {"GivenAndDifferent", {}, {"--range", "20"}, 2,
     "tarvolen-cli: --range 20 differs from \"range\": 18 of the truth file {truth}, the range of its border band; "
     "give the same range or leave --range out\n"},
    {"GivenAsAFraction", {"--range", "17.5"}, {"--range", "17.25", "--alpha-radius", "18"}, 2,
     "tarvolen-cli: --range 17.25 differs from \"range\": 17.5 of the truth file {truth}"},
    {"GivenAndEqual", {"--range", "20"}, {"--range", "20.0"}, 0, ""},
    {"GivenAsTheDefault", {}, {"--range", "18"}, 0, ""},
    // Without --range the file's range sets the band, whatever the network's.
    {"NotGiven", {"--range", "25"}, {}, 0, ""},
};

// Not built on TruthFileOfANetwork, because each case needs a network generated with options of
// its own.
class TruthFileRange : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

TEST_P(TruthFileRange, MustAgreeWithRangeWhenGiven)
{
    const RangeCase& c = GetParam();
    const TempDir dir;
    const std::string net = dir.PathOf("net.txt");
    const std::string truth = dir.PathOf("truth.json");
    std::vector<std::string> generate{"generate", "--nodes", "300", "--width", "150", "--height", "150", "--seed", "3",
                                      "-o", net, "--truth", truth};
    // The case's options go last, behind the fixed ones; the same is done for detect below.
    generate.insert(generate.end(), c.Generate.begin(), c.Generate.end());
    ASSERT_EQ(RunInProcess(generate).Status, 0);
    std::vector<std::string> detect{"detect", net, "--score", "--truth", truth};
    detect.insert(detect.end(), c.Detect.begin(), c.Detect.end());
    const CommandOutcome outcome = RunInProcess(detect);
    EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
    const std::string expected = Substituted(c.Err, {{"{truth}", truth}});
    if (c.Status == 0) {
        EXPECT_EQ(outcome.Err, "");
    } else {
        EXPECT_EQ(outcome.Err.substr(0, expected.size()), expected) << outcome.Err;
        // A contradiction on the command line must be found before any report is written.
        EXPECT_EQ(outcome.Out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Detect, TruthFileRange, ::testing::ValuesIn(RangeCases),
                         [](const auto& param) { return param.param.Name; });

// The file's range, not the network's, decides the band: a wider one takes in more nodes.
TEST(TruthFileRangeBand, SetsTheBandWithoutRange)
{
    const TempDir dir;
    const std::string net = dir.PathOf("net.txt");
    // Counts of truth-plus nodes, first for range 18 and then for range 40.
    int truthPlus[2] = {0, 0};
    const char* ranges[2] = {"18", "40"};
    for (int i = 0; i < 2; ++i) {
        const std::string truth = dir.PathOf(std::string("truth") + ranges[i] + ".json");
        // Both rounds write the node file to the same path, so each detect has to run before the
        // next generate. Node count, holes and seed stay the same, which leaves the range as the
        // one option that changes.
        ASSERT_EQ(RunInProcess({"generate", "--nodes", "1500", "--holes", "3", "--seed", "5", "-o", net, "--truth", truth,
                                "--range", ranges[i]})
                      .Status,
                  0);
        // No --range is passed, so the band's width can only come from the truth file.
        const CommandOutcome outcome = RunInProcess({"detect", net, "--score", "--truth", truth, "--json"});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        truthPlus[i] = nlohmann::json::parse(outcome.Out)["score"]["truth_plus_nodes"].get<int>();
    }
    EXPECT_GT(truthPlus[1], truthPlus[0]);
}

// The reader's faults reach the command as one line naming the file and the key.
TEST(TruthFileFaults, AreToldNamingTheFileAndTheKey)
{
    const TempDir dir;
    // Three nodes are enough, as each run is expected to end at the truth file's fault.
    const std::string net = dir.Write("net.txt", "3\n10 10\n20 10\n10 20\n");
    // A fault inside an array is named by its path, as in "holes[0].radius", and the lower limit
    // depends on the key: 1 for a width, 0 for a radius. nlohmann::json by itself lets a repeated
    // key overwrite the first, so the doubled width needs a check of its own. The cut-off text is
    // 64 characters long, which puts the parse error at column 65, just past its end.
    const struct {
        std::string Text, Err;
    } cases[] = {
        {R"({"width": 400.7, "height": 300, "range": 18, "seed": 1, "holes": []})",
         ": not a truth file: \"width\" must be a whole number from 1 to 2147483647, not 400.7\n"},
        {R"({"width": 400, "height": 300, "range": 18, "seed": 1, "holes": [{"x": 1, "y": 2, "radius": -3}]})",
         ": not a truth file: \"holes[0].radius\" must be a whole number from 0 to 2147483647, not -3\n"},
        {R"({"width": 400, "width": 400, "height": 300, "range": 18, "seed": 1, "holes": []})",
         ": not a truth file: \"width\" is given twice\n"},
        {R"({"width": 400, "height": 300, "range": 18, "seed": 1, "holes": [)",
         ": not a truth file: not valid JSON (parse error at line 1, column 65: syntax error"},
    };
    for (const auto& c : cases) {
        const std::string truth = dir.Write("t.json", c.Text);
        const CommandOutcome outcome = RunInProcess({"detect", net, "--score", "--truth", truth});
        EXPECT_EQ(outcome.Status, 1) << c.Text;
        const std::string expected = "tarvolen-cli: " + truth + c.Err;
        // Compared by its start because the text of the last case stops where the JSON library's
        // own wording goes on.
        EXPECT_EQ(outcome.Err.substr(0, expected.size()), expected) << outcome.Err;
        EXPECT_EQ(SplitLines(outcome.Err).size(), 1u) << outcome.Err;
    }
}
