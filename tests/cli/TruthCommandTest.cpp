#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QImage>
#include <QString>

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
    {"RadiusNotExact", {"truth", "{file}", "--radius", "18.3"}, "", 2, "", "tarvolen-cli: --radius: the radius 18.3"},
    {"RadiusUnderflows", {"truth", "{file}", "--radius", "1e-300"}, "", 2, "", "tarvolen-cli: --radius: the radius 1e-300"},
    {"RadiusNotPositive", {"truth", "{file}", "--radius", "0"}, "", 2, "", "tarvolen-cli: --radius"},
    {"BadFile", {"truth", "-"}, "2\n1 2\n", 1, "", "tarvolen-cli: -: the count declares 2 nodes, but only 1 coordinate pairs follow\n"},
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

// The ring's picture: the α-boundary nodes carry a ring; --fit frames the nodes with a
// margin of 10 pixels and the legend stands to the right.
TEST(TruthCommandPicture, RingsTheAlphaBoundaryAndFitsTheNodes)
{
    const TempDir dir;
    const std::string file = dir.Write("ring.txt", Ring);
    const std::string png = dir.PathOf("ring.png");
    const std::string fitted = dir.PathOf("fitted.png");
    ASSERT_EQ(RunInProcess({"truth", file, "--png", png}).Status, 0);
    ASSERT_EQ(RunInProcess({"truth", file, "--png", fitted, "--fit", "--svg", dir.PathOf("fitted.svg")}).Status, 0);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png)));
    EXPECT_EQ(image.height(), 500);
    const auto dark = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 128; };
    // A ring of radius 5.5 around the lone α-boundary node 9, clear of its dot.
    EXPECT_TRUE(dark(300 + 5, 300));
    EXPECT_FALSE(dark(300 + 3, 300));
    EXPECT_TRUE(dark(300, 300));  // the node itself
    EXPECT_FALSE(dark(300 + 10, 300));
    ASSERT_TRUE(image.load(QString::fromStdString(fitted)));
    // Nodes from (90, 90) to (300, 300): 211 pixels and two margins.
    EXPECT_EQ(image.height(), 211 + 20);
    EXPECT_GT(image.width(), 211 + 20);
    EXPECT_TRUE(dark(300 - 90 + 10 + 5, 300 - 90 + 10));
}
