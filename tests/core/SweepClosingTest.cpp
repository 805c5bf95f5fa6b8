/*
 * Checks the lines of text that SweepClosingLines makes from a sweep's rows: a heading with the
 * degrees and the number of seeds, a line of mean F1 for each detector, and a last note when some
 * nodes were not judged. The rows are built in memory by one helper, so no sweep is run. Whole
 * lines are compared, which makes column padding and wording part of what is tested.
 */
#include "sweep/SweepClosing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Target and measured degree get the same value, so these tests cannot tell which of the two the
// lines are grouped by.
SweepRow Row(const std::string& detector, double degree, std::optional<double> f1, std::size_t judged, int nodes)
{
    SweepRow row;
    row.Detector = detector;
    row.TargetDegree = degree;
    row.Degree = degree;
    row.F1 = f1;
    row.Counts.Judged = judged;
    row.Nodes = nodes;
    return row;
}

using Lines = std::vector<std::string>;

TEST(SweepClosing, NoRowsNoLines) { EXPECT_EQ(SweepClosingLines({}), Lines{}); }

TEST(SweepClosing, EachDetectorAtTheLowestMiddleAndHighestDegree)
{
    // Each score is a mean over two seeds: 0.06 and 0.16 give 0.110 for two-hop:0.8 at degree 6.
    // Degrees 10 and 18 must not show.
    std::vector<SweepRow> rows;
    for (const double degree : {6.0, 10.0, 14.0, 18.0, 22.0})
        for (const double seed : {0.0, 0.1}) {
            rows.push_back(Row("two-hop:0.8", degree, degree / 100 + seed, 50, 50));
            rows.push_back(Row("degree", degree, degree / 200 + seed, 50, 50));
        }
    EXPECT_EQ(SweepClosingLines(rows), (Lines{"F1 at degree 6 / 14 / 22 (mean over 2 seeds):",
                                              "  two-hop:0.8  0.110 / 0.190 / 0.270",
                                              "  degree       0.080 / 0.120 / 0.160"}));
}

TEST(SweepClosing, ASweepOfTheRunAloneNamesIt)
{
    // An empty detector is told as "cycles", and a missing F1 as "none", padded to the width of a
    // number.
    const std::vector<SweepRow> rows{Row("", 8, 0.25, 30, 30), Row("", 12, std::nullopt, 30, 30)};
    EXPECT_EQ(SweepClosingLines(rows),
              (Lines{"F1 at degree 8 / 12 (mean over 1 seed):", "  cycles  0.250 / none "}));
}

struct JudgedCase {
    const char* Name;
    std::vector<SweepRow> Rows;
    std::string Last;
};

class SweepClosingJudged : public testing::TestWithParam<JudgedCase> {};

TEST_P(SweepClosingJudged, SaysWhenNotEveryNodeWasJudged)
{
    EXPECT_EQ(SweepClosingLines(GetParam().Rows).back(), GetParam().Last);
}

// With rows that differ, the largest judged count is told against the range of node counts: 90 of
// 90 and 121 of 200 become "121 of 90 to 200".
INSTANTIATE_TEST_SUITE_P(
    Rows, SweepClosingJudged,
    testing::Values(
        JudgedCase{"EveryNode", {Row("", 6, 0.5, 300, 300), Row("", 6, 0.5, 280, 280)}, "  cycles  0.500"},
        JudgedCase{"TheFirst121",
                   {Row("", 6, 0.5, 121, 10000), Row("", 6, 0.5, 121, 10000)},
                   "judged 121 of 10000 nodes per network (--centres all judges every node)"},
        JudgedCase{"NodeCountsThatVary",
                   {Row("", 6, 0.5, 121, 9800), Row("", 6, 0.5, 121, 10200)},
                   "judged 121 of 9800 to 10200 nodes per network (--centres all judges every node)"},
        JudgedCase{"OneNetworkSmallerThanTheCentres",
                   {Row("", 6, 0.5, 90, 90), Row("", 6, 0.5, 121, 200)},
                   "judged 121 of 90 to 200 nodes per network (--centres all judges every node)"}),
    [](const testing::TestParamInfo<JudgedCase>& param) { return std::string(param.param.Name); });

}  // namespace
