// "detect --links" and "detect --edges": the links a model makes or a file
// gives decide the judgement; the positions still serve the truth.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    std::vector<std::string> arguments{"detect", file, "--json", "--explain", "--score", "--centres", "all"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunInProcess(arguments);
}

TEST(LinkCommand, AUnitDiskNetworksOwnEdgesReadBackGiveTheSameJudgementAndReports)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    const CommandOutcome written = Detect(nodes, {"--edges-csv", dir.PathOf("e.csv"), "--csv", dir.PathOf("a.csv")});
    ASSERT_EQ(written.Status, 0) << written.Err;
    const CommandOutcome read = Detect(nodes, {"--edges", dir.PathOf("e.csv"), "--csv", dir.PathOf("b.csv")});
    ASSERT_EQ(read.Status, 0) << read.Err;
    EXPECT_EQ(read.Out, written.Out);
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
    const CommandOutcome qudg = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "1"});
    const CommandOutcome again = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "1"});
    const CommandOutcome otherSeed = Detect(nodes, {"--links", "qudg:0.6", "--link-seed", "2"});
    ASSERT_EQ(qudg.Status, 0) << qudg.Err;
    EXPECT_NE(qudg.Out, udg.Out);
    EXPECT_EQ(again.Out, qudg.Out);
    EXPECT_NE(otherSeed.Out, qudg.Out);
    // The exported edges of a model read back give its judgement.
    ASSERT_EQ(Detect(nodes, {"--links", "lognormal:6", "--edges-csv", dir.PathOf("l.csv")}).Status, 0);
    EXPECT_EQ(Detect(nodes, {"--edges", dir.PathOf("l.csv")}).Out, Detect(nodes, {"--links", "lognormal:6"}).Out);
}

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
    const CommandOutcome outcome = RunInProcess({"detect", nodes, "--edges", links});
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
                      BadLinks{"NoHeader", "0,1\n", "line 1: the header must be \"source,target\", not \"0,1\""}),
    [](const auto& c) { return c.param.Name; });

TEST(LinkCommand, BadModelsAndCombinationsAreBadCommandLines)
{
    const TempDir dir;
    const std::string nodes = Generated(dir);
    const std::string links = dir.Write("links.csv", "source,target\n0,1\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"detect", nodes, "--links", "qudg:1.2"}, {"detect", nodes, "--links", "disk"},
          {"detect", nodes, "--links", "lognormal:0"}, {"detect", nodes, "--link-seed", "-1"},
          {"detect", nodes, "--links", "qudg:0.5", "--edges", links},
          {"sweep", "--degrees", "8:8:1", "--links", "qudg:0", "-o", dir.PathOf("s")}}) {
        const CommandOutcome outcome = RunInProcess(arguments);
        EXPECT_EQ(outcome.Status, 2) << arguments[3] << ": " << outcome.Err;
    }
}

TEST(LinkCommand, ASweepRecordsItsModelAndResumeRefusesAnother)
{
    const TempDir dir;
    const std::string folder = dir.PathOf("s");
    const std::vector<std::string> sweep{"sweep", "--degrees", "8:10:2", "--seeds", "2", "--nodes", "600",
                                         "--threads", "1", "--links", "qudg:0.7", "--link-seed", "3", "-o", folder};
    const CommandOutcome first = RunInProcess(sweep);
    ASSERT_EQ(first.Status, 0) << first.Err;
    const CommandOutcome table = RunInProcess({"sweep-merge", folder, "-o", dir.PathOf("m")});
    ASSERT_EQ(table.Status, 0) << table.Err;
    std::vector<std::string> resumed = sweep;
    resumed.push_back("--resume");
    EXPECT_EQ(RunInProcess(resumed).Status, 0);
    for (const auto& [option, value] : {std::pair<std::string, std::string>{"--links", "qudg:0.6"}, {"--link-seed", "4"}}) {
        std::vector<std::string> other = resumed;
        const auto at = std::find(other.begin(), other.end(), option);
        *(at + 1) = value;
        const CommandOutcome refused = RunInProcess(other);
        EXPECT_NE(refused.Status, 0) << option;
        EXPECT_NE(refused.Err.find(option + " is"), std::string::npos) << refused.Err;
    }
}

}  // namespace
