// The threshold curve's steps, degree bands, pooled points and area, on
// curves small enough to work out by hand.
#include "sweep/CurveSummary.h"
#include "sweep/ThresholdSteps.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct AreaCase {
    std::string Name;
    // Recall comes first in each pair, so {0.2, 1.0} is recall 0.2 at precision 1.
    std::vector<std::pair<double, double>> RecallPrecision;
    double Area;
};

// GoogleTest prints a failing case's parameter through this; without it the output would be a dump
// of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const AreaCase& c) { return out << c.Name; }

class CurveArea : public ::testing::TestWithParam<AreaCase> {};

}  // namespace

// In the equal-recall case the step between the two points at 0.5 has no width, and the last
// trapezoid starts from the lower precision: 0.4 × (0.6 + 0.5) / 2 = 0.22. A single point has only
// the flat part, 0.4 × 0.5 = 0.2. A first point at recall 0 has no flat part.
TEST_P(CurveArea, IsFlatToTheFirstPointThenTrapezoidsToTheLast)
{
    const std::optional<double> area = AreaUnderCurve(GetParam().RecallPrecision);
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(*area, GetParam().Area, 1e-12);
}

// 0.2 × 1.0 flat, then (0.3 × 1.8 / 2) and (0.4 × 1.3 / 2): 0.2 + 0.27 + 0.26.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, CurveArea,
    ::testing::Values(AreaCase{"ThreePoints", {{0.2, 1.0}, {0.5, 0.8}, {0.9, 0.5}}, 0.73},
                      AreaCase{"GivenOutOfOrder", {{0.9, 0.5}, {0.2, 1.0}, {0.5, 0.8}}, 0.73},
                      // On equal recall the curve drops from the higher precision to the lower before going on.
                      AreaCase{"EqualRecall", {{0.2, 1.0}, {0.5, 0.6}, {0.5, 0.8}, {0.9, 0.5}}, 0.2 + 0.27 + 0.22},
                      AreaCase{"OnePoint", {{0.4, 0.5}}, 0.2},
                      AreaCase{"FromRecallZero", {{0.0, 1.0}, {1.0, 0.0}}, 0.5}),
    [](const auto& param) { return param.param.Name; });

// No points give no area rather than 0, which would look like a measured result.
TEST(CurveArea, IsAbsentWithoutAPoint) { EXPECT_FALSE(AreaUnderCurve({}).has_value()); }

namespace {

// Makes one network's row at one threshold. The four counts are of the same type and easily
// swapped: flagged, found, accepted, truth.
CurveRow Row(double target, double threshold, std::size_t flagged, std::size_t found, std::size_t accepted,
             std::size_t truth)
{
    CurveRow row;
    row.Detector = "degree";
    row.TargetDegree = target;
    row.Threshold = threshold;
    row.Counts.Flagged = flagged;
    row.Counts.Found = found;
    row.Counts.Accepted = accepted;
    row.Counts.Truth = truth;
    return row;
}

}  // namespace

// Precision 0.6 and 0.2 on two networks pool to 12 / 40 = 0.3, not their mean 0.4.
TEST(CurveSummary, PoolsTheCountsOfABandsNetworks)
{
    // At 0.5 the sums are 40 flagged, 10 found, 2 accepted and 20 true. Accepted ones count
    // towards precision, (10 + 2) / 40 = 0.3, but not towards recall, 10 / 20 = 0.5.
    const std::vector<CurveRow> curve = {Row(8, 0.5, 10, 4, 2, 8), Row(8, 0.5, 30, 6, 0, 12), Row(8, 0.7, 0, 0, 0, 8),
                                         Row(8, 0.7, 0, 0, 0, 12)};
    // A detector without a curve becomes a single point: precision (1 + 1) / 4 = 0.5 and recall 1
    // / 4 = 0.25.
    SweepRow run;
    run.Detector = "cycles";
    run.TargetDegree = 8;
    run.Counts.Flagged = 4;
    run.Counts.Found = 1;
    run.Counts.Accepted = 1;
    run.Counts.Truth = 4;
    // Its name carries a setting after the colon while the curve's rows say plain "degree", yet
    // the two have to be matched for this row to be left out.
    SweepRow own;  // the curved detector's own row is no point beside the curve
    own.Detector = "degree:0.8";
    own.TargetDegree = 8;
    const CurveSummary summary = SummariseCurves(curve, {run, own});
    ASSERT_EQ(summary.Curves.size(), 1u);
    const BandCurve& c = summary.Curves[0];
    ASSERT_EQ(c.Points.size(), 2u);
    EXPECT_DOUBLE_EQ(*c.Points[0].Point.Precision, 0.3);
    EXPECT_DOUBLE_EQ(*c.Points[0].Point.Recall, 0.5);
    // Nothing flagged: no precision, recall 0; the area is that of the one whole point.
    EXPECT_FALSE(c.Points[1].Point.Precision.has_value());
    // Recall is 0 rather than absent because the 20 true ones still stand below the line;
    // precision would be 0 / 0.
    EXPECT_DOUBLE_EQ(*c.Points[1].Point.Recall, 0.0);
    // Flat from recall 0 to the only point with a precision: 0.5 × 0.3.
    EXPECT_DOUBLE_EQ(*c.Area, 0.15);
    ASSERT_EQ(summary.Points.size(), 1u);
    EXPECT_EQ(summary.Points[0].Detector, "cycles");
    EXPECT_DOUBLE_EQ(*summary.Points[0].Point.Precision, 0.5);
    EXPECT_DOUBLE_EQ(*summary.Points[0].Point.Recall, 0.25);
}

TEST(DegreeBands, CutsTheDistinctDegreesIntoNearlyEqualRuns)
{
    std::vector<double> degrees;
    // Gives 26 entries but 13 distinct degrees, so the bands must sort them and drop repeats
    // before cutting. Three runs of 13 hold 5, 4 and 4 degrees, the longer one first: 6 to 14, 16
    // to 22, 24 to 30.
    for (double d = 30; d >= 6; d -= 2)
        degrees.insert(degrees.end(), {d, d});  // every degree twice, descending
    const std::vector<DegreeBand> bands = DegreeBands(degrees);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].Label(), "degrees 6-14");
    EXPECT_EQ(bands[1].Label(), "degrees 16-22");
    EXPECT_EQ(bands[2].Label(), "degrees 24-30");
    // Two distinct degrees make two bands, with no empty third, and a band of one degree is
    // labelled by that value alone.
    const std::vector<DegreeBand> two = DegreeBands({12.5, 8});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Label(), "degree 8");
    EXPECT_EQ(two[1].Label(), "degree 12.5");
}

namespace {

struct StepsCase {
    std::string Name;
    double From, To, Step;
    std::vector<double> Thresholds;  // empty: refused
    std::string Why;
};

std::ostream& operator<<(std::ostream& out, const StepsCase& c) { return out << c.Name; }

class CurveSteps : public ::testing::TestWithParam<StepsCase> {};

}  // namespace

TEST_P(CurveSteps, GiveTheThresholdsOrSayWhatIsWrong)
{
    const StepsCase& c = GetParam();
    if (!c.Thresholds.empty()) {
        // Compared exactly, without a tolerance. Adding 0.1 three times gives 0.30000000000000004
        // in doubles, not 0.3, so thresholds that pile up such error would fail here.
        EXPECT_EQ(ThresholdSteps(c.From, c.To, c.Step), c.Thresholds);
        return;
    }
    try {
        ThresholdSteps(c.From, c.To, c.Step);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        // The whole message has to match, including the threshold it names as coming twice.
        EXPECT_EQ(std::string(error.what()), c.Why);
    }
}

// From 0.001 to 1.001 by 0.001 is 1001 thresholds, one over the bound. From 0.5 by 0.3 the next
// after 0.8 would be 1.1, past the end, so the list stops short of TO. In the part-way collapse,
// 99999999999.5 still fits 12 digits, but 100000000000.5 needs 13 and would be written like the
// threshold before it.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveSteps,
    ::testing::Values(StepsCase{"TenthsWithoutDrift", 0.1, 0.5, 0.1, {0.1, 0.2, 0.3, 0.4, 0.5}, ""},
                      StepsCase{"OneThreshold", 0.8, 0.8, 0.1, {0.8}, ""},
                      StepsCase{"ToNotReached", 0.5, 1.0, 0.3, {0.5, 0.8}, ""},
                      StepsCase{"OverAThousand", 0.001, 1.001, 0.001, {}, "at most 1000 thresholds"},
                      StepsCase{"StepZero", 0.5, 1.0, 0.0, {}, "STEP must be above 0"},
                      StepsCase{"StepNegative", 0.5, 1.0, -0.1, {}, "STEP must be above 0"},
                      StepsCase{"FromAboveTo", 1.0, 0.5, 0.1, {}, "FROM must not be above TO"},
                      StepsCase{"FromZero", 0.0, 1.0, 0.1, {}, "FROM must be above 0: a threshold τ is positive"},
                      StepsCase{"NotFinite", 0.5, std::numeric_limits<double>::infinity(), 0.1, {}, "FROM, TO and STEP must be finite numbers"},
                      // Ten steps that curve.csv would write as ten rows at "1".
                      StepsCase{"StepBelowTheWrittenDigits", 1.0, 1.0000000000001, 1e-14, {},
                                "STEP is too small for the thresholds' 12 significant digits (1 would come twice)"},
                      // Told apart at the first steps, not past 1e11, where a half has no digit left.
                      StepsCase{"StepCollapsingPartWay", 99999999999.0, 100000000001.0, 0.5, {},
                                "STEP is too small for the thresholds' 12 significant digits (100000000000 would come "
                                "twice)"},
                      StepsCase{"StepCollapsingAtLargeThresholds", 1e12, 1e12 + 3.0, 1.0, {},
                                "STEP is too small for the thresholds' 12 significant digits (1e+12 would come twice)"},
                      // The digits are significant ones: a tiny step at tiny thresholds is told apart.
                      StepsCase{"TinyStepAtTinyThresholds", 1e-9, 3e-9, 1e-9, {1e-9, 2e-9, 3e-9}, ""}),
    [](const auto& param) { return param.param.Name; });

// A hop-profile model's curve is named as the choice is, parameter and all:
// its row is no point beside the curve either.
TEST(CurveSummary, ADetectorNamedAsItsCurveIsNoPoint)
{
    CurveRow curved = Row(8, 1.0, 10, 4, 2, 8);
    curved.Detector = "hop-profile:m.model";
    SweepRow own;
    own.Detector = "hop-profile:m.model";
    own.TargetDegree = 8;
    SweepRow run;
    run.Detector = "cycles";
    run.TargetDegree = 8;
    const CurveSummary summary = SummariseCurves({curved}, {own, run});
    ASSERT_EQ(summary.Curves.size(), 1u);
    EXPECT_EQ(summary.Curves[0].Detector, "hop-profile:m.model");
    ASSERT_EQ(summary.Points.size(), 1u);
    EXPECT_EQ(summary.Points[0].Detector, "cycles");
}
