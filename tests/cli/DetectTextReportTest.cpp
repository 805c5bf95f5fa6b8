// The default report: the memo lines as the window shows them, then the
// boundary ids; and the per-node lines that --explain adds.
#include "support/CommandRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The escaped bytes and the space after them belong to the expected line, so a label ending in an
// ASCII colon would not match.
const std::string Label = "Average Degree\xEF\xBC\x9A ";
// The closed ring: node 0 has 4 neighbours, 1 to 4 have 3, 5 to 8 have 2, the
// other 112 none: 24 over 121 nodes.
const std::string RingAverage = "0.198347107438017";

// Puts the count before the ids: {1, 2} gives "Boundary nodes (2): 1 2". An empty list gives
// "Boundary nodes (0):" with no space at the end.
std::string BoundaryLine(const std::vector<int>& ids)
{
    std::string line = "Boundary nodes (" + std::to_string(ids.size()) + "):";
    for (int id : ids) {
        line += ' ';
        line += std::to_string(id);
    }
    return line;
}

// Both ends are included, and a first above last gives an empty list.
std::vector<int> IdsFrom(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

TEST(DetectTextReport, ClosedRingGivesAverageLineClickLinesAndBoundaryLine)
{
    const CommandOutcome outcome = RunInProcess({"detect", FixturePath("closed_ring.txt")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    const std::vector<std::string> lines = SplitLines(outcome.Out);
    // The average, one click line for each of the 121 nodes, and the boundary line. It is an
    // ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 1u + 121u + 1u);
    EXPECT_EQ(lines.front(), Label + RingAverage);
    for (int id = 0; id < 121; ++id)
        EXPECT_EQ(lines[1 + id], "Click Point " + std::to_string(id));
    EXPECT_EQ(lines.back(), BoundaryLine(IdsFrom(1, 120)));
}

// What one set of options does to the closed ring report. ClickLines is the number of centres
// judged, which can be lower than the number asked for.
struct OptionCase {
    std::string Name;
    std::vector<std::string> Options;
    std::string Average;
    int ClickLines;
    std::vector<int> Boundary;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.Name; }

class DetectTextOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(DetectTextOptions, ShapeTheReport)
{
    const OptionCase& c = GetParam();
    std::vector<std::string> arguments{"detect", FixturePath("closed_ring.txt")};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const CommandOutcome outcome = RunInProcess(arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<std::string> lines = SplitLines(outcome.Out);
    // Two lines are there whatever the options: the average first and the boundary last.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.ClickLines + 2));
    EXPECT_EQ(lines.front(), Label + c.Average);
    // Click lines start at index 1, so with three of them lines[3] is "Click Point 2". With none,
    // lines[0] is the average line and there is nothing to compare.
    if (c.ClickLines > 0) {
        EXPECT_EQ(lines[c.ClickLines], "Click Point " + std::to_string(c.ClickLines - 1));
    }
    EXPECT_EQ(lines.back(), BoundaryLine(c.Boundary));
}

// The average covers all nodes however few are judged, so it changes only with the range. Asking
// for 500 centres stops at the 121 nodes there are. With one centre only node 0 is judged, and its
// closed ring leaves the boundary list empty.
INSTANTIATE_TEST_SUITE_P(
    ClosedRing, DetectTextOptions,
    testing::Values(
        OptionCase{"ThreeCentres", {"--centres", "3"}, RingAverage, 3, {1, 2}},
        OptionCase{"OneCentreIsTheClosedRing", {"--centres", "1"}, RingAverage, 1, {}},
        OptionCase{"NoCentres", {"--centres", "0"}, RingAverage, 0, {}},
        OptionCase{"MoreCentresThanNodes", {"--centres", "500"}, RingAverage, 121, IdsFrom(1, 120)},
        // Closer than any two nodes: nobody has a neighbour, every centre is a boundary node.
        OptionCase{"RangeOfOnePixel", {"--range", "1", "--centres", "4"}, "0", 4, {0, 1, 2, 3}},
        OptionCase{"MemoryLimitWithSuffix", {"--memory-limit", "1M", "--centres", "2"}, RingAverage, 2, {1}}),
    [](const testing::TestParamInfo<OptionCase>& tested) { return tested.param.Name; });

TEST(DetectTextReport, StandardInputReadsLikeTheFile)
{
    const std::string path = FixturePath("open_chain.txt");
    const CommandOutcome fromFile = RunInProcess({"detect", path});
    const CommandOutcome fromInput = RunInProcess({"detect", "-"}, ReadFixture("open_chain.txt"));
    ASSERT_EQ(fromInput.Status, 0) << fromInput.Err;
    // The text report does not say where the nodes came from, so the two outputs can be compared
    // whole.
    EXPECT_EQ(fromInput.Out, fromFile.Out);
}

TEST(DetectTextReport, ExplainAddsOneLinePerJudgedNode)
{
    const CommandOutcome outcome = RunInProcess({"detect", FixturePath("closed_ring.txt"), "--explain", "--centres", "2"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<std::string> lines = SplitLines(outcome.Out);
    // Average, two click lines, boundary line, then two explanations, which therefore start at
    // index 4.
    ASSERT_EQ(lines.size(), 1u + 2u + 1u + 2u);
    EXPECT_EQ(lines[3], BoundaryLine({1}));
    EXPECT_EQ(lines[4], "Node 0: degree 4, cycle sets 5:[1,2] 6:[2,3] 7:[3,4] 8:[1,4]; closed ring; not boundary");
    // Node 0 has marked every two-hop node of node 1 already.
    EXPECT_EQ(lines[5], "Node 1: degree 3, cycle sets none; no cycle sets; boundary");
}

TEST(DetectTextReport, ExplainNamesTheShortfallOfThreeSets)
{
    const CommandOutcome outcome = RunInProcess({"detect", FixturePath("three_sets.txt"), "--explain", "--centres", "1"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<std::string> lines = SplitLines(outcome.Out);
    // With one centre the explanation is the fourth and last line.
    ASSERT_EQ(lines.size(), 4u);
    // The pair 1-4 has no set here, unlike in the closed ring, so node 0 is on the boundary with
    // the same degree of 4.
    EXPECT_EQ(lines[3], "Node 0: degree 4, cycle sets 5:[1,2] 6:[2,3] 7:[3,4]; fewer than four cycle sets; boundary");
}

}  // namespace
