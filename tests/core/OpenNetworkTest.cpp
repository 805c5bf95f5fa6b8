/*
 * Checks what an Open does around the loading of a file: the suffix it adds to the caption, the
 * communication range, the pumps, the average degree in memo and caption, and how far it gets when
 * it fails. Each test writes a small file, opens it on a recording display and compares the
 * recorded calls and the network. The caption is extended before the file is read, so a failed
 * Open still leaves its suffix there.
 */
#include "support/RecordingDisplay.h"
#include "support/TempDir.h"
#include "network/DegreeText.h"
#include "network/OpenNetwork.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string Label(AverageDegreeLabel);
}

// An Open replaces the network but only adds to the display: caption, memo, rows and ellipses of
// the first one stay.
TEST(OpenNetwork, SameFileTwiceListsTwiceAndAddsBothSummaries)
{
    TempDir dir;
    const std::string path = dir.Write("Node_3 (400x400).txt", "3\n0 0\n10 0\n20 0\n");
    NetworkState network;
    RecordingDisplay display("Tarvolen");
    OpenNetwork(network, path, display);
    Node_Attribute* first = network.Nodes;
    OpenNetwork(network, path, display);

    // The 400 is the three characters after the "(" in the file name. Nodes at 0, 10 and 20 with
    // range 18 have degrees 1, 2 and 1, so the average is 4 / 3, shown with 15 significant digits.
    const std::string summary = "   400 " + Label + "1.33333333333333";
    EXPECT_EQ(display.Caption(), "Tarvolen" + summary + summary);
    EXPECT_EQ(display.MemoLines(), (std::vector<std::string>(2, Label + "1.33333333333333")));
    using Row = RecordingDisplay::Row;
    const std::vector<Row> once{{"0", "0", "0"}, {"1", "10", "0"}, {"2", "20", "0"}};
    std::vector<Row> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(display.Rows(), twice);
    EXPECT_EQ(display.Ellipses().size(), 6u);
    // A freed address may be handed out again, so this relies on the new array being made while
    // the old one still exists.
    EXPECT_NE(network.Nodes, first);
    EXPECT_EQ(network.NodeCount, 3);
    // The sum starts anew with each Open; carried over, it would be 8.
    EXPECT_EQ(network.DegreeSum, 4.0);
}

TEST(OpenNetwork, SetsTheRangeAndPumpsOnceBeforeTheNeighbours)
{
    TempDir dir;
    const std::string path = dir.Write("line.txt", "3 0 0 10 0 20 0");
    NetworkState network;
    network.CommRange = 100;  // an Open always works with 18
    RecordingDisplay display;
    OpenNetwork(network, path, display);
    EXPECT_EQ(network.CommRange, 18.0);
    EXPECT_EQ(network.Nodes[0].Degree, 1);
    EXPECT_EQ(network.Nodes[1].Degree, 2);

    // Caption, three nodes (a pump each), one more pump, then memo and caption.
    using K = RecordingDisplay::Kind;
    // Guards the n - 3 below, which would wrap round for an unsigned size.
    ASSERT_GE(display.Calls.size(), 3u);
    EXPECT_EQ(display.Calls.front().What, K::Caption);
    const auto n = display.Calls.size();
    EXPECT_EQ(display.Calls[n - 3].What, K::Pump);
    EXPECT_EQ(display.Calls[n - 2].What, K::Memo);
    EXPECT_EQ(display.Calls[n - 1].What, K::Caption);
    EXPECT_EQ(display.Pumps(), 4u);
}

// The average of no nodes is 0 / 0, which is raised as an error after the suffix is set and before
// any summary is written.
TEST(OpenNetwork, EmptyNetworkRaisesAndKeepsOnlyTheSuffix)
{
    TempDir dir;
    const std::string path = dir.Write("(empty).txt", "0\n");
    NetworkState network;
    RecordingDisplay display("Tarvolen");
    try {
        OpenNetwork(network, path, display);
        ADD_FAILURE() << "no error";
    } catch (const InvalidFloatingPointOperation& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(display.Caption(), "Tarvolen   emp");
    EXPECT_TRUE(display.MemoLines().empty());
    EXPECT_TRUE(display.Rows().empty());
    EXPECT_EQ(network.NodeCount, 0);
}

// Three characters are taken after the "(" whatever they are, so "bad (x).txt" gives "x).". The
// file lacks the second node's Y, so reading it fails.
TEST(OpenNetwork, BadFileKeepsTheSuffixAndThePreviousNetwork)
{
    TempDir dir;
    const std::string good = dir.Write("good.txt", "2 0 0 5 0\n");
    const std::string bad = dir.Write("bad (x).txt", "2 0 0 5\n");
    NetworkState network;
    RecordingDisplay display("T");
    OpenNetwork(network, good, display);
    const std::string caption = display.Caption();
    Node_Attribute* nodes = network.Nodes;
    const auto rows = display.Rows().size();

    EXPECT_THROW(OpenNetwork(network, bad, display), NodeFileError);
    EXPECT_EQ(display.Caption(), caption + "   x).");
    EXPECT_EQ(network.Nodes, nodes);
    EXPECT_EQ(network.Nodes[0].Degree, 1);
    EXPECT_EQ(display.Rows().size(), rows);
    // The one line is the summary of the good file.
    EXPECT_EQ(display.MemoLines().size(), 1u);
}
