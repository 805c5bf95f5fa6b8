// Numbers and names at the edges of what the command takes: each is either
// used exactly or refused as a bad command line with its real bound, never
// saturated, wrapped or passed on to a cast.
#include "support/CommandRun.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct LimitCase {
    std::vector<std::string> Arguments;  // "{file}" is a small network
    std::string Err;                     // the first line of standard error
};

const LimitCase LimitCases[] = {
    {{"generate", "--nodes", "-1"}, "tarvolen-cli: --nodes: must be at least 0, not -1"},
    {{"generate", "--nodes", "2147483648"}, "tarvolen-cli: --nodes: must be at most 2147483647, not 2147483648"},
    {{"generate", "--nodes", "1e3"}, "tarvolen-cli: --nodes: must be a whole number, not 1e3"},
    {{"generate", "--width", "0"}, "tarvolen-cli: --width: must be at least 1, not 0"},
    {{"generate", "--height", "-5"}, "tarvolen-cli: --height: must be at least 1, not -5"},
    {{"generate", "--holes", "-1"}, "tarvolen-cli: --holes: must be at least 0, not -1"},
    {{"generate", "--seed", "-1"}, "tarvolen-cli: --seed: must be a whole number from 0 to 18446744073709551615, not -1"},
    {{"generate", "--seed", "18446744073709551616"},
     "tarvolen-cli: --seed: must be a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
    {{"generate", "--seed", "99999999999999999999999"},
     "tarvolen-cli: --seed: must be a whole number from 0 to 18446744073709551615, not 99999999999999999999999"},
    {{"generate", "--seed", "+1"}, "tarvolen-cli: --seed: must be a whole number from 0 to 18446744073709551615, not +1"},
    {{"truth", "{file}", "--radius", "5e-324"},
     "tarvolen-cli: --radius: the radius 5e-324 cannot be tested exactly: 4 times its square must be a positive whole number up to 2^34"},
    {{"truth", "{file}", "--radius", "1e300"},
     "tarvolen-cli: --radius: the radius 1e+300 cannot be tested exactly: 4 times its square must be a positive whole number up to 2^34"},
    {{"truth", "{file}", "--radius", "inf"}, "tarvolen-cli: --radius: it must be a positive number of pixels, not inf"},
    // A mapped option takes its names alone, not the numbers behind them, and names them when refusing.
    {{"detect", "{file}", "--marks", "1"}, "tarvolen-cli: --marks: expected accumulate or per-centre, not 1"},
    {{"detect", "{file}", "--marks", "0"}, "tarvolen-cli: --marks: expected accumulate or per-centre, not 0"},
    {{"detect", "{file}", "--marks", "sometimes"}, "tarvolen-cli: --marks: expected accumulate or per-centre, not sometimes"},
    {{"sweep", "--degrees", "8", "--marks", "1", "-o", "{file}.d"},
     "tarvolen-cli: --marks: expected accumulate or per-centre, not 1"},
    {{"sweep", "--degrees", "8", "--marks", "per_centre", "-o", "{file}.d"},
     "tarvolen-cli: --marks: expected accumulate or per-centre, not per_centre"},
};

class CommandLineLimits : public ::testing::TestWithParam<LimitCase> {};

}  // namespace

TEST_P(CommandLineLimits, AreRefusedWithTheirRealBound)
{
    const LimitCase& c = GetParam();
    const TempDir dir;
    const std::string file = dir.Write("net.txt", "2\n1 1\n5 5\n");
    std::vector<std::string> arguments;
    for (const std::string& argument : c.Arguments)
        arguments.push_back(Substituted(argument, {{"{file}", file}}));
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 2) << outcome.Err;
    EXPECT_EQ(SplitLines(outcome.Err).at(0), c.Err);
    EXPECT_EQ(outcome.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineLimits, ::testing::ValuesIn(LimitCases));

// The largest seed is a seed of its own, not where larger ones end up.
// The names in any case, as before: the plan record tells which was taken.
TEST(CommandLineLimits, MarksAreNamedInAnyCase)
{
    const TempDir dir;
    for (const char* name : {"Per-Centre", "PER-CENTRE", "Accumulate"}) {
        const std::string folder = dir.PathOf(name);
        const CommandOutcome outcome = RunInProcess(
            {"sweep", "--degrees", "10", "--seeds", "1", "--nodes", "300", "--holes", "0", "--marks", name, "-o", folder});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(RecordIn(folder)["marks"], name[0] == 'A' ? "accumulate" : "per-centre") << name;
    }
}

TEST(CommandLineLimits, TheLargestSeedIsUsedAsGiven)
{
    const CommandOutcome largest = RunInProcess({"generate", "--nodes", "5", "--seed", "18446744073709551615"});
    const CommandOutcome below = RunInProcess({"generate", "--nodes", "5", "--seed", "18446744073709551614"});
    ASSERT_EQ(largest.Status, 0);
    ASSERT_EQ(below.Status, 0);
    EXPECT_NE(largest.Out, below.Out);
}

// A file name that is not UTF-8 gets the same replacement character in both reports.
TEST(CommandLineLimits, ANameThatIsNotUtf8GivesValidJsonInEveryReport)
{
    const TempDir dir;
    const std::string file = dir.Write("net\xff.txt", "2\n1 1\n5 5\n");
    for (const std::string command : {"detect", "truth"}) {
        const CommandOutcome outcome = RunInProcess({command, file, "--json"});
        ASSERT_EQ(outcome.Status, 0) << command << ": " << outcome.Err;
        const nlohmann::json report = nlohmann::json::parse(outcome.Out);
        EXPECT_EQ(report["file"], dir.PathOf("net\xEF\xBF\xBD.txt")) << command;
    }
}

TEST(CommandLineLimits, HelpThatCannotBeWrittenIsAFailure)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"--help-all"}, {"--version"}, {"detect", "--help"}}) {
        const CommandOutcome outcome = RunBinaryTo("/dev/full", arguments);
        EXPECT_EQ(outcome.Status, 1) << arguments[0];
        EXPECT_EQ(outcome.Err, "tarvolen-cli: cannot write to standard output\n") << arguments[0];
    }
}

// More pairs than the count declares are read as before; --verbose says so.
TEST(CommandLineLimits, VerboseTellsWhatFollowsThePairs)
{
    const TempDir dir;
    const std::string file = dir.Write("net.txt", "2\n1 1\n5 5\n9 9\n");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Err;
    };
    const std::string warning = "tarvolen-cli: " + file + ": warning: the count declares 2 nodes, but 1 more coordinate pair follows; it was ignored\n";
    const Case cases[] = {
        {{"detect", file}, ""},
        {{"detect", file, "--verbose"}, warning},
        {{"truth", file}, ""},
        {{"truth", file, "--verbose"}, warning},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunInProcess(c.Arguments);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, c.Err) << c.Arguments.back();
    }
    // The report itself is the same with and without the warning.
    EXPECT_EQ(RunInProcess({"detect", file, "--verbose"}).Out, RunInProcess({"detect", file}).Out);
}

// Plans that cannot be met are told before anything is built.
TEST(CommandLineLimits, HolesWithoutRoomAreToldBeforeTheyAreDrawn)
{
    const CommandOutcome outcome = RunInProcess({"generate", "--holes", "100000000", "--nodes", "10"});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "tarvolen-cli: generate: the 100000000 holes are more than the 160000 pixels of the 400x400 area: "
                           "with a radius of at least 20 pixels each, they leave no room for the nodes\n");
    // Without nodes to place, holes leave nothing short of room.
    EXPECT_EQ(RunInProcess({"generate", "--holes", "160001", "--nodes", "0", "--width", "400"}).Status, 0);
}

// A folder as standard input is not an empty file.
TEST(CommandLineLimits, AFolderAsStandardInputIsToldAsOne)
{
    const TempDir dir;
    for (const std::string command : {"detect", "truth"}) {
        const std::string line = std::string(TARVOLEN_CLI) + " " + command + " - < '" + dir.Path().string() + "' 2> '" +
                                 dir.PathOf("err") + "'";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(ReadWholeFile(dir.PathOf("err")), "tarvolen-cli: -: cannot be read: Is a directory\n") << command;
    }
}

// A folder given as the truth file is named, not the node file.
TEST(CommandLineLimits, AFolderAsTheTruthFileIsNamed)
{
    const TempDir dir;
    const std::string file = dir.Write("net.txt", "2\n1 1\n5 5\n");
    const CommandOutcome outcome = RunInProcess({"detect", file, "--score", "--truth", dir.Path().string()});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "tarvolen-cli: " + dir.Path().string() + ": cannot open the truth file: it is a folder\n");
}
