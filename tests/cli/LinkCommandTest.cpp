// "detect --links" and "detect --edges": the links a model makes or a file
// gives decide the judgement; the positions still serve the truth. The
// links "generate --links" writes, and the link options of the commands
// whose outputs stay geometric.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes the network to n.txt in the caller's folder and returns its path. The options are fixed,
// so tests that call this work on the same 900 nodes. A value-returning function cannot use
// ASSERT_EQ, so a failed run is recorded here but the caller carries on.
std::string Generated(const TempDir& dir)
{
    const CommandOutcome made = RunInProcess({"generate", "--nodes", "900", "--width", "260", "--height", "260", "--holes", "1",
                                              "--seed", "5", "-o", dir.PathOf("n.txt")});
    EXPECT_EQ(made.Status, 0) << made.Err;
    return dir.PathOf("n.txt");
}

// The same command with the link options added.
CommandOutcome Detect(const std::string& file, const std::vector<std::string>& more)
{
    // The report options are switched on together so that comparing two outputs covers the
    // judgement, its explanation, the score and the centres. No --range is given: with --edges the
    // default-range warning then goes to standard error, which is why callers compare Out and
    // leave Err alone.
    std::vector<std::string> arguments{"detect", file, "--json", "--explain", "--score", "--centres", "all"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunInProcess(arguments);
}

TEST(LinkCommand, AUnitDiskNetworksOwnEdgesReadBackGiveTheSameJudgementAndReports)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    // The first run makes its links from the positions and writes them to e.csv; the second takes
    // them from that file instead. Both end at the same default range, so the score has the same
    // truth to be measured against.
    const CommandOutcome written = Detect(nodes, {"--edges-csv", dir.PathOf("e.csv"), "--csv", dir.PathOf("a.csv")});
    ASSERT_EQ(written.Status, 0) << written.Err;
    const CommandOutcome read = Detect(nodes, {"--edges", dir.PathOf("e.csv"), "--csv", dir.PathOf("b.csv")});
    ASSERT_EQ(read.Status, 0) << read.Err;
    EXPECT_EQ(read.Out, written.Out);
    // The same comparison for the plain text report, which the JSON runs above do not reach.
    const CommandOutcome text = RunInProcess({"detect", nodes});
    const CommandOutcome textRead = RunInProcess({"detect", nodes, "--edges", dir.PathOf("e.csv")});
    EXPECT_EQ(textRead.Out, text.Out);
    // A model named explicitly as the default changes nothing.
    EXPECT_EQ(RunInProcess({"detect", nodes, "--links", "udg", "--link-seed", "9"}).Out, text.Out);
}

TEST(LinkCommand, AModelChangesTheLinksAndItsSeedDecidesThem)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    const CommandOutcome udg = Detect(nodes, {});
    // Two runs share a seed and a third differs in nothing but the seed, so a difference can be
    // put down to the seed and not to chance between runs.
    const CommandOutcome qudg = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "1"});
    const CommandOutcome again = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "1"});
    const CommandOutcome otherSeed = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "2"});
    ASSERT_EQ(qudg.Status, 0) << qudg.Err;
    EXPECT_NE(qudg.Out, udg.Out);
    EXPECT_EQ(again.Out, qudg.Out);
    EXPECT_NE(otherSeed.Out, qudg.Out);
    // The exported edges of a model read back give its judgement.
    ASSERT_EQ(Detect(nodes, {"--links", "lognormal:6", "--edges-csv", dir.PathOf("l.csv")}).Status, 0);
    // Neither lognormal run names a link seed, so the links of the exporting run and of this one
    // agree because the default seed is fixed.
    EXPECT_EQ(Detect(nodes, {"--edges", dir.PathOf("l.csv")}).Out, Detect(nodes, {"--links", "lognormal:6"}).Out);
}

// Text is the whole links file. Error is what follows the program name and the file's path in the
// message, without the final newline.
struct BadLinks {
    std::string Name;
    std::string Text;
    std::string Error;
};

class BadLinkFileCommand : public ::testing::TestWithParam<BadLinks> {};

TEST_P(BadLinkFileCommand, IsRefusedNamingTheFileAndLine)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    const std::string links = dir.Write("links.csv", GetParam().Text);
    // Giving the range keeps the default-range warning away from standard error, which is compared
    // whole below.
    const CommandOutcome outcome = RunInProcess({"detect", nodes, "--edges", links, "--range", "18"});
    // Status 1 stands for a fault in a file's contents; a bad command line gives 2 in the tests
    // further down.
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "tarvolen-cli: " + links + ": " + GetParam().Error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLinkFileCommand,
    ::testing::Values(BadLinks{"SelfLink", "source,target\n0,1\n7,7\n", "line 3: node 7 is linked to itself"},
                      BadLinks{"UnknownId", "source,target\n0,900\n",
                               "line 2: node 900 is not in the network of 900 nodes (ids 0 to 900 - 1)"},
                      BadLinks{"Malformed", "source,target\n0,1\n1;2\n",
                               "line 3: \"1;2\" is not a link: it must be two node ids, SOURCE,TARGET"},
                      BadLinks{"NoHeader", "0,1\n",
                               "line 1: the first line must be a header naming the columns source and target, such as "
                               "\"source,target\"; this one is two ids: add the header"},
                      BadLinks{"QuotedIds", "source,target\n\"0\",\"1\"\n",
                               "line 2: ids must be bare numbers: write 0,1 not \"0\",\"1\""}),
    [](const auto& c) { return c.param.Name; });

// Fault: a folder was called an empty file, /dev/zero was read until memory
// ran out and the node file was blamed, and the budget was weighed only once
// the whole file was read. Each is now told naming the links file.
TEST(LinkCommand, AFolderAnEndlessFileAndLinksOverTheBudgetAreToldNamingTheLinksFile)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    std::string many = "source,target\n";
    for (int k = 0; k < 70000; ++k)
        many += "0,1\n";
    const std::string big = dir.Write("big.csv", many);
    const std::string folder = dir.PathOf("folder");
    std::filesystem::create_directory(folder);
    // Err is the start of the expected message, not the whole of it.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Err;
    };
    // /dev/zero yields zero bytes without end and never a newline, so its header line has no end
    // either and the reader must give up by itself. Its expected text breaks off after two escaped
    // bytes, which leaves open how much of the line is quoted. The std::string in the middle is
    // needed because two literals cannot be joined with a plus sign.
    const Case cases[] = {
        {{"detect", nodes, "--edges", folder, "--range", "18"},
         "tarvolen-cli: " + folder + ": cannot open the file: it is a folder\n"},
        {{"detect", nodes, "--edges", "/dev/zero", "--range", "18"},
         "tarvolen-cli: /dev/zero: line 1: the header must name the columns source and target, not \"" +
             std::string("\\x00") + "\\x00"},
        {{"detect", nodes, "--edges", big, "--memory-limit", "1M", "--range", "18"},
         "tarvolen-cli: " + big + ": line 65538: 65537 links need 1048592 bytes as they are read and listed, "
                                  "more than the memory budget of 1048576 bytes\n"},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunInProcess(c.Arguments);
        // Argument 3 is the path given to --edges, which tells the cases apart.
        EXPECT_EQ(outcome.Status, 1) << c.Arguments[3];
        EXPECT_EQ(outcome.Out, "");
        // Searching backwards from position 0 can match at position 0 alone, so this asks whether
        // the message starts with the expected text.
        EXPECT_EQ(outcome.Err.rfind(c.Err, 0), 0u) << outcome.Err;
    }
}

namespace {

// A small network: a 7 by 7 grid 10 pixels apart, each node linked to
// its eight nearest at the default range.
std::string GridNodes(const TempDir& dir)
{
    // The first line is the node count, and the nodes follow row by row, so the id of a node is 7
    // * y + x. TestbedLog builds its links on this numbering. Side neighbours are 10 apart and
    // diagonal ones about 14.1, both within 18; the next nearest are 20 apart and stay unlinked.
    std::string text = "49\n";
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            text += std::to_string(10 * x) + " " + std::to_string(10 * y) + "\n";
    return dir.Write("grid.txt", text);
}

// The range's links of the grid, as a testbed logs them: measured well,
// with links measured badly between, which a filter leaves out.
std::string TestbedLog(const TempDir& dir)
{
    // Source and target are neither first nor next to each other, so the reader has to find its
    // columns by name.
    std::string text = "time,source,rssi,target,prr\n";
    int time = 0;
    for (int node = 0; node < 49; ++node) {
        // Each node adds links to the right, down, down-right and down-left, so a pair of
        // neighbours is logged once. The conditions stop at the grid's edge: node % 7 < 6 leaves
        // out the last column and node < 42 the last row. That gives 42 + 42 + 36 + 36 = 156
        // links.
        if (node % 7 < 6)
            text += std::to_string(time++) + "," + std::to_string(node) + ",-60," + std::to_string(node + 1) + ",0.97\n";
        // Written from the lower node to the upper one, as are the down-left links, so the reader
        // must treat a link the same in either direction. The prr of 0.9 lies exactly on the bound
        // of the filter prr>=0.9, which must keep it.
        if (node < 42)
            text += std::to_string(time++) + "," + std::to_string(node + 7) + ",-65," + std::to_string(node) + ",0.9\n";
        if (node < 42 && node % 7 < 6)
            text += std::to_string(time++) + "," + std::to_string(node) + ",-70," + std::to_string(node + 8) + ",0.93\n";
        if (node < 42 && node % 7 > 0)
            text += std::to_string(time++) + "," + std::to_string(node + 6) + ",-72," + std::to_string(node) + ",0.91\n";
        // The badly measured links: node + 16 is two rows down and two columns right, about 28.3
        // away, or further where the row wraps round. None is a link of the range 18. The
        // condition holds for nodes 0 to 32, which adds 33 links at prr 0.35.
        if (node + 16 < 49)
            text += std::to_string(time++) + "," + std::to_string(node) + ",-91," + std::to_string(node + 16) + ",0.35\n";
    }
    return dir.Write("testbed.csv", text);
}

// The whole of standard error is compared with this, so a second copy of the warning or any other
// message fails the test.
const std::string RangeWarning =
    "tarvolen-cli: warning: --edges without --range: the range, and with it the truth's radius, is the default 18 "
    "pixels; set it with --range R, the links' radio range\n";

}  // namespace

// Measured links are kept by their measurement: the grid's well measured
// links give the judgement and the score of the range's own links.
TEST(LinkCommand, AFilterKeepsTheLinksWhoseMeasurementPasses)
{
    const TempDir dir;
    const std::string nodes = GridNodes(dir);
    const std::string log = TestbedLog(dir);
    // The range is explicit so that the runs draw the truth at the same radius and the
    // default-range warning stays away; the filtered run must leave standard error empty.
    const std::vector<std::string> report{"--json", "--explain", "--score", "--centres", "all", "--range", "18"};
    std::vector<std::string> byRange{"detect", nodes};
    byRange.insert(byRange.end(), report.begin(), report.end());
    const CommandOutcome expected = RunInProcess(byRange);
    ASSERT_EQ(expected.Status, 0) << expected.Err;
    std::vector<std::string> filtered = byRange;
    filtered.insert(filtered.end(), {"--edges", log, "--edge-filter", "prr>=0.9"});
    const CommandOutcome kept = RunInProcess(filtered);
    ASSERT_EQ(kept.Status, 0) << kept.Err;
    EXPECT_EQ(kept.Err, "");
    // The filter drops the 33 bad links and leaves the grid's 156. The outputs match although the
    // log lists the links in its own order and partly reversed, so neither may reach the report.
    EXPECT_EQ(kept.Out, expected.Out);
    // Without the filter the bad links count, and change the judgement.
    std::vector<std::string> all = byRange;
    all.insert(all.end(), {"--edges", log});
    const CommandOutcome unfiltered = RunInProcess(all);
    ASSERT_EQ(unfiltered.Status, 0) << unfiltered.Err;
    // Makes sure that the filter mattered: if the extra links changed nothing, the equality above
    // would hold without any filtering.
    EXPECT_NE(unfiltered.Out, expected.Out);
}

struct RangeWarningCase {
    std::string Name;
    std::vector<std::string> Arguments;  // after the node file; {edges} is the link file
    bool Warned;
};

class DefaultRangeWarning : public ::testing::TestWithParam<RangeWarningCase> {};

// The links of a file come without their range, which the truth is drawn
// at: taking the default is told, once, and changes no output.
TEST_P(DefaultRangeWarning, IsToldWhenTheLinksComeWithoutARange)
{
    const TempDir dir;
    const std::string nodes = GridNodes(dir);
    const std::string log = TestbedLog(dir);
    std::vector<std::string> arguments{"detect", nodes, "--json"};
    for (const std::string& argument : GetParam().Arguments)
        arguments.push_back(Substituted(argument, {{"{edges}", log}}));
    const CommandOutcome outcome = RunInProcess(arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, GetParam().Warned ? RangeWarning : "");
    // Cases without a warning end here. They already set a range or a truth radius, or use no link
    // file, so there is no default to compare with.
    if (!GetParam().Warned)
        return;
    // Naming the default of 18 outright must silence the warning and leave the output as it was.
    arguments.insert(arguments.end(), {"--range", "18"});
    const CommandOutcome ranged = RunInProcess(arguments);
    EXPECT_EQ(ranged.Err, "");
    EXPECT_EQ(ranged.Out, outcome.Out);
}

// EdgesWithAlphaRadius sets no range but is not warned, because it gives the truth's radius
// directly. RangesOwnLinks reads no file, so its links and its truth come from the same range.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultRangeWarning,
    ::testing::Values(RangeWarningCase{"Edges", {"--edges", "{edges}"}, true},
                      RangeWarningCase{"EdgesFiltered", {"--edges", "{edges}", "--edge-filter", "prr>0.5"}, true},
                      RangeWarningCase{"EdgesScored", {"--edges", "{edges}", "--score"}, true},
                      RangeWarningCase{"EdgesWithRange", {"--edges", "{edges}", "--range", "18"}, false},
                      RangeWarningCase{"EdgesWithAlphaRadius", {"--edges", "{edges}", "--score", "--alpha-radius", "18"}, false},
                      RangeWarningCase{"RangesOwnLinks", {}, false}),
    [](const auto& c) { return c.param.Name; });

// A filter that cannot be read, or without a link file, is a bad command
// line; a column the file lacks, or a measurement that is no number, is a
// fault of the file naming it.
TEST(LinkCommand, BadFiltersAreToldWhatIsWrong)
{
    const TempDir dir;
    const std::string nodes = GridNodes(dir);
    const std::string log = TestbedLog(dir);
    const std::string plain = dir.Write("plain.csv", "source,target\n0,1\n");
    const std::string gap = dir.Write("gap.csv", "source,target,prr\n0,1,0.9\n1,2,-\n");
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Err;  // a part of standard error
    };
    // The first four are faults of the command line and end with 2, while the last two can be seen
    // only once the file is read and end with 1. The filter without --edges is checked just for
    // naming the option it lacks.
    const Case cases[] = {
        {{"--edges", log, "--edge-filter", "prr=0.9"}, 2, "--edge-filter: \"prr=0.9\": equality is ==, not ="},
        {{"--edges", log, "--edge-filter", "prr"}, 2, "\"prr\": no comparison"},
        {{"--edges", log, "--edge-filter", "prr>=high"}, 2, "\"high\" is not a number"},
        {{"--edge-filter", "prr>=0.9"}, 2, "--edges"},
        {{"--edges", plain, "--edge-filter", "prr>=0.9"}, 1,
         "tarvolen-cli: " + plain + ": line 1: the filter's column \"prr\" is not in the header, whose columns are "
                                    "\"source\", \"target\"\n"},
        {{"--edges", gap, "--edge-filter", "prr>=0.9"}, 1,
         "tarvolen-cli: " + gap + ": line 3: \"-\" in the column \"prr\" is not a number, which the filter prr>=0.9 needs\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"detect", nodes, "--range", "18"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const CommandOutcome outcome = RunInProcess(arguments);
        // The last argument is the filter, so a failure shows which one was tried.
        SCOPED_TRACE(c.Arguments.back());
        EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_NE(outcome.Err.find(c.Err), std::string::npos) << outcome.Err;
    }
}

TEST(LinkCommand, BadModelsAndCombinationsAreBadCommandLines)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    const std::string links = dir.Write("links.csv", "source,target\n0,1\n");
    // The first list spells out its type because the loop deduces the element type from it; the
    // bare lists after it are converted to that type. The cases cover parameters out of range, an
    // unknown model, a negative seed, and a model given together with a link file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"detect", nodes, "--links", "qudg:1.2"}, {"detect", nodes, "--links", "disk"},
          {"detect", nodes, "--links", "lognormal:0"}, {"detect", nodes, "--link-seed", "-1"},
          {"detect", nodes, "--links", "qudg:0.5", "--edges", links},
          {"sweep", "--degrees", "8:8:1", "--links", "qudg:0", "-o", dir.PathOf("s")}}) {
        const CommandOutcome outcome = RunInProcess(arguments);
        // Index 3 exists in each of these lists: it is the value given to the option for detect,
        // and --links for the sweep.
        EXPECT_EQ(outcome.Status, 2) << arguments[3] << ": " << outcome.Err;
    }
}

// Log-normal shadowing reaches at most 1000 ranges (SIGMA / ETA at most
// 6.3112): past it, every command that takes --links refuses the model as a
// bad command line naming the bound, before any work; at its edge the
// model is taken.
struct ReachCase {
    // Name becomes part of the test's name, so it must be letters and digits. Accepted tells which
    // side of the bound the model lies on.
    std::string Name;
    std::string Model;
    bool Accepted;
};

class LogNormalReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(LogNormalReach, PastTheBoundIsABadCommandLineNamingIt)
{
    const ReachCase& c = GetParam();
    const TempDir dir;
    // Three nodes keep the accepted runs small, since a model at the bound can reach across a
    // thousand ranges.
    const std::string nodes = dir.Write("n.txt", "3\n0 0\n10 0\n20 0\n");
    // generate needs --edges-csv and truth needs --draw-links with a picture, or they would refuse
    // --links for changing nothing they write. The accepted models would then fail, and the
    // refused ones would end with 2 for another reason.
    const std::vector<std::vector<std::string>> commands{
        {"detect", nodes, "--links", c.Model},
        {"generate", "--nodes", "50", "-o", dir.PathOf("g.txt"), "--links", c.Model, "--edges-csv", dir.PathOf("g.csv")},
        {"truth", nodes, "--radius", "18", "--draw-links", "--links", c.Model, "--png", dir.PathOf("t.png")},
        {"sweep", "--degrees", "8:8:1", "--nodes", "100", "--seeds", "1", "--links", c.Model, "-o", dir.PathOf("s")}};
    for (const std::vector<std::string>& arguments : commands) {
        if (c.Accepted && arguments[0] == "sweep")
            continue;  // a sweep at the edge would calibrate networks of a thousand ranges
        SCOPED_TRACE(arguments[0]);
        const CommandOutcome outcome = RunInProcess(arguments);
        if (c.Accepted) {
            EXPECT_EQ(outcome.Status, 0) << outcome.Err;
            continue;
        }
        EXPECT_EQ(outcome.Status, 2) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_NE(outcome.Err.find("--links"), std::string::npos) << outcome.Err;
        EXPECT_NE(outcome.Err.find("reaches at most 1000 ranges: SIGMA / ETA must be at most 6.3112"), std::string::npos)
            << outcome.Err;
    }
    if (!c.Accepted) {
        // Counts the entries of the folder after the four commands, so an output left by any of
        // them shows up, the sweep's folder included. The node file written above is the one entry
        // expected.
        const auto files = std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
        EXPECT_EQ(files, 1) << "only the node file";
    }
}

// The bound is on the quotient, not on either number. 6.3113 / 1 is just past 6.3112, while 6 /
// 0.9507 is about 6.3111 and just within it. EtaTiny passes the bound through a tiny divisor and
// not a large SIGMA.
INSTANTIATE_TEST_SUITE_P(Models, LogNormalReach,
                         ::testing::Values(ReachCase{"SigmaHuge", "lognormal:1000", false},
                                           ReachCase{"EtaTiny", "lognormal:6:1e-300", false},
                                           ReachCase{"JustPastTheEdge", "lognormal:6.3113:1", false},
                                           ReachCase{"AtTheEdge", "lognormal:6.3112:1", true},
                                           ReachCase{"EtaAtTheEdge", "lognormal:6:0.9507", true}),
                         [](const auto& tested) { return tested.param.Name; });

TEST(LinkCommand, ASweepRecordsItsModelAndResumeRefusesAnother)
{
    const TempDir dir;
    const std::string folder = dir.PathOf("s");
    const std::vector<std::string> sweep{"sweep", "--degrees", "8:10:2", "--seeds", "2", "--nodes", "600",
                                         "--threads", "1", "--links", "qudg:0.7", "--link-seed", "3", "-o", folder};
    const CommandOutcome first = RunInProcess(sweep);
    ASSERT_EQ(first.Status, 0) << first.Err;
    // Merging shows that the first run left a folder that can be read, so the refusals below are
    // not caused by a broken one.
    const CommandOutcome table = RunInProcess({"sweep-merge", folder, "-o", dir.PathOf("m")});
    ASSERT_EQ(table.Status, 0) << table.Err;
    std::vector<std::string> resumed = sweep;
    resumed.push_back("--resume");
    // Resuming with the same options must be accepted first; otherwise the refusals below would
    // prove nothing about the changed option.
    EXPECT_EQ(RunInProcess(resumed).Status, 0);
    // Changes one option at a time against the recorded sweep, so each must be refused by itself
    // and named in the message. As in the loop over bad command lines, the first pair gives the
    // type for the second.
    for (const auto& [option, value] : {std::pair<std::string, std::string>{"--links", "qudg:0.6"}, {"--link-seed", "4"}}) {
        std::vector<std::string> other = resumed;
        // Finds the option and overwrites the argument after it. This needs both options to be in
        // the sweep list above, as the search result is not checked before use.
        const auto at = std::find(other.begin(), other.end(), option);
        *(at + 1) = value;
        const CommandOutcome refused = RunInProcess(other);
        EXPECT_NE(refused.Status, 0) << option;
        EXPECT_NE(refused.Err.find(option + " is"), std::string::npos) << refused.Err;
    }
}

class GeneratedLinks : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedLinks, ReadBackGiveTheJudgementOfTheModel)
{
    const TempDir dir;
    const std::string model = GetParam();
    // These options are shared by the run with links and the run without, so the two node files
    // can differ only through the link options.
    const std::vector<std::string> network{"generate", "--nodes", "900", "--width", "260", "--height", "260",
                                           "--holes", "1", "--seed", "5"};
    std::vector<std::string> withLinks = network;
    // Another range than detect's default, so that generate must take its own.
    withLinks.insert(withLinks.end(), {"--range", "20", "--links", model, "--link-seed", "5", "--edges-csv",
                                       dir.PathOf("generated.csv"), "-o", dir.PathOf("n.txt")});
    const CommandOutcome made = RunInProcess(withLinks);
    ASSERT_EQ(made.Status, 0) << made.Err;
    std::vector<std::string> plain = network;
    plain.insert(plain.end(), {"-o", dir.PathOf("plain.txt")});
    ASSERT_EQ(RunInProcess(plain).Status, 0);
    // The node file stays geometric.
    EXPECT_EQ(ReadWholeFile(dir.PathOf("n.txt")), ReadWholeFile(dir.PathOf("plain.txt")));

    const std::string nodes = dir.PathOf("n.txt");
    // Must repeat the range, model and seed that generate was given, or detect would make other
    // links from the same nodes.
    const std::vector<std::string> modelOptions{"--range", "20", "--links", model, "--link-seed", "5"};
    std::vector<std::string> exported = modelOptions;
    exported.insert(exported.end(), {"--edges-csv", dir.PathOf("detected.csv")});
    const CommandOutcome underModel = Detect(nodes, exported);
    ASSERT_EQ(underModel.Status, 0) << underModel.Err;
    // The range is given again because a link file does not carry it, and the score's truth
    // depends on it.
    const CommandOutcome readBack = Detect(nodes, {"--range", "20", "--edges", dir.PathOf("generated.csv")});
    ASSERT_EQ(readBack.Status, 0) << readBack.Err;
    EXPECT_EQ(readBack.Out, underModel.Out);
    // Stricter than an equal judgement: both commands must write the same links in the same order
    // and format.
    EXPECT_EQ(ReadWholeFile(dir.PathOf("generated.csv")), ReadWholeFile(dir.PathOf("detected.csv")));
}

INSTANTIATE_TEST_SUITE_P(Models, GeneratedLinks,
                         ::testing::Values("udg", "qudg:0.7", "qudg:0.7:linear", "lognormal:6"),
                         [](const auto& c) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the separators are replaced: qudg:0.7:linear becomes
                             // qudg_0_7_linear.
                             std::string name = c.param;
                             std::replace_if(name.begin(), name.end(), [](char k) { return k == ':' || k == '.'; }, '_');
                             return name;
                         });

// A plain TEST that shares its name with the fixture but takes no parameter, so it runs once and
// not per model. A network of no nodes is valid input, and its link file must still have the
// header that --edges requires.
TEST(GeneratedLinks, OfNoNodesAreTheHeaderAlone)
{
    const TempDir dir;
    const CommandOutcome made = RunInProcess({"generate", "--nodes", "0", "--links", "qudg:0.7", "--edges-csv",
                                              dir.PathOf("e.csv"), "-o", dir.PathOf("n.txt")});
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_EQ(ReadWholeFile(dir.PathOf("e.csv")), "source,target\n");
}

// Error is the whole message after the program name, without the newline.
struct LinkOptionRefusal {
    std::string Name;
    std::vector<std::string> Arguments;  // {file} is a node file in {dir}
    std::string Error;
};

class LinkOptionRefused : public ::testing::TestWithParam<LinkOptionRefusal> {};

// A link model where it would change nothing the command writes is a bad
// command line, refused before any work: no file is written.
TEST_P(LinkOptionRefused, AsABadCommandLineWritingNothing)
{
    const TempDir dir;
    // Building this list writes the node file, so it exists before the command runs and is the one
    // file counted at the end.
    const std::vector<std::pair<std::string, std::string>> values{
        {"{dir}", dir.Path().string()}, {"{file}", dir.Write("n.txt", "3\n0 0\n10 0\n20 0\n")}};
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().Arguments)
        arguments.push_back(Substituted(argument, values));
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 2);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "tarvolen-cli: " + GetParam().Error + "\n");
    const auto files = std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1) << "only the node file";
}

// The middle of a message. The cases put the refused option in front and again behind, which gives
// "--links: the node file ... or leave --links out".
const std::string GenerateWritesNoLinks = ": the node file and the truth are geometric, so the link model shapes only "
                                          "the links written with --edges-csv; add --edges-csv FILE or leave ";
const std::string TruthDrawsNoLinks = ": the alpha-boundary is geometric, so the link model shapes only the links "
                                      "drawn with --draw-links; add --draw-links or leave ";
// Unlike the two above this is the complete message, since the option it names is always
// --draw-links.
const std::string DrawsInNoPicture =
    "--draw-links: the links are drawn only in the pictures; add --png or --svg, or leave --draw-links out";

// Some cases fix which complaint wins. With both link options given, --links is named even where
// --link-seed comes first. With --draw-links present the model has something to shape, so the
// missing picture is told instead. Naming the default model udg is refused as well, and a CSV
// export does not count as a picture.
INSTANTIATE_TEST_SUITE_P(
    Commands, LinkOptionRefused,
    ::testing::Values(
        LinkOptionRefusal{"GenerateModel", {"generate", "--links", "qudg:0.7", "-o", "{dir}/g.txt"},
                          "--links" + GenerateWritesNoLinks + "--links out"},
        LinkOptionRefusal{"GenerateSeed", {"generate", "--link-seed", "3", "-o", "{dir}/g.txt", "--truth", "{dir}/g.json"},
                          "--link-seed" + GenerateWritesNoLinks + "--link-seed out"},
        LinkOptionRefusal{"GenerateBothToStandardOutput", {"generate", "--link-seed", "3", "--links", "lognormal:6"},
                          "--links" + GenerateWritesNoLinks + "--links out"},
        LinkOptionRefusal{"TruthModel", {"truth", "{file}", "--links", "qudg:0.7", "--png", "{dir}/t.png"},
                          "--links" + TruthDrawsNoLinks + "--links out"},
        LinkOptionRefusal{"TruthSeed", {"truth", "{file}", "--link-seed", "2", "--svg", "{dir}/t.svg", "--fit"},
                          "--link-seed" + TruthDrawsNoLinks + "--link-seed out"},
        LinkOptionRefusal{"TruthWithoutPictures", {"truth", "{file}", "--links", "udg", "--json"},
                          "--links" + TruthDrawsNoLinks + "--links out"},
        // Links drawn where no picture is.
        LinkOptionRefusal{"TruthDrawLinksWithoutPictures", {"truth", "{file}", "--draw-links"}, DrawsInNoPicture},
        LinkOptionRefusal{"TruthDrawLinksAndModelWithoutPictures",
                          {"truth", "{file}", "--json", "--links", "qudg:0.7", "--draw-links"}, DrawsInNoPicture},
        LinkOptionRefusal{"DetectDrawLinksWithoutPictures", {"detect", "{file}", "--draw-links"}, DrawsInNoPicture},
        LinkOptionRefusal{"DetectDrawLinksWithExportsOnly",
                          {"detect", "{file}", "--links", "qudg:0.7", "--draw-links", "--csv", "{dir}/n.csv"},
                          DrawsInNoPicture}),
    [](const auto& c) { return c.param.Name; });

}  // namespace
