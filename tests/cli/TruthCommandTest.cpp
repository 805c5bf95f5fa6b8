#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Node 0 ringed closely by nodes 1 to 8, which each have an empty side;
// node 9 stands alone far away.
const std::string Ring = "10\n100 100\n110 100\n90 100\n100 110\n100 90\n107 107\n107 93\n93 107\n93 93\n300 300\n";

struct TruthCase {
    std::string Name;
    std::vector<std::string> Arguments;  // "{file}" stands for the ring's file
    std::string Input;
    int Status;
    std::string Out;
    std::string ErrStart;
};

const TruthCase TruthCases[] = {
    {"TextReport", {"truth", "{file}"}, "", 0, "Alpha-boundary nodes (9): 1 2 3 4 5 6 7 8 9\n", ""},
    {"StandardInput", {"truth", "-"}, Ring, 0, "Alpha-boundary nodes (9): 1 2 3 4 5 6 7 8 9\n", ""},
    // A radius of 3 leaves every node an empty disk: the ring is 7 to 10 pixels wide.
    {"SmallRadius", {"truth", "{file}", "--radius", "3"}, "", 0, "Alpha-boundary nodes (10): 0 1 2 3 4 5 6 7 8 9\n", ""},
    {"RadiusNotExact", {"truth", "{file}", "--radius", "18.3"}, "", 1, "", "tarvolen-cli: --radius: the radius 18.3"},
    {"RadiusNotPositive", {"truth", "{file}", "--radius", "0"}, "", 2, "", "tarvolen-cli: --radius"},
    {"BadFile", {"truth", "-"}, "2\n1 2\n", 1, "", "tarvolen-cli: -: Node file (standard input)"},
};

class TruthCommandTest : public ::testing::TestWithParam<TruthCase> {};

}  // namespace

TEST_P(TruthCommandTest, ReportsTheAlphaBoundary)
{
    const TruthCase& c = GetParam();
    const TempDir dir;
    const std::string file = dir.Write("ring.txt", Ring);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.Arguments)
        arguments.push_back(argument == "{file}" ? file : argument);
    const CommandOutcome outcome = RunInProcess(arguments, c.Input);
    EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
    EXPECT_EQ(outcome.Out, c.Out);
    EXPECT_EQ(outcome.Err.substr(0, c.ErrStart.size()), c.ErrStart) << outcome.Err;
}

INSTANTIATE_TEST_SUITE_P(Truth, TruthCommandTest, ::testing::ValuesIn(TruthCases),
                         [](const ::testing::TestParamInfo<TruthCase>& tested) { return tested.param.Name; });

TEST(TruthCommandJson, HoldsFileNodesRadiusAndIds)
{
    const TempDir dir;
    const std::string file = dir.Write("ring.txt", Ring);
    const CommandOutcome outcome = RunInProcess({"truth", file, "--json", "--radius", "17.5"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const nlohmann::json report = nlohmann::json::parse(outcome.Out);
    EXPECT_EQ(report["file"], file);
    EXPECT_EQ(report["nodes"], 10);
    EXPECT_EQ(report["radius"], 17.5);
    EXPECT_EQ(report["alpha_boundary"], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
