// The study library's threshold curve over a small sweep: one curve a
// scored detector, in grid order, refused without a score or for part of a grid.
#include "study/ThresholdCurve.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

SweepPlan SmallPlan(std::vector<std::string> detectors)
{
    SweepPlan plan;
    plan.Degrees = {8.0, 10.0};
    plan.Seeds = 1;
    plan.Nodes = 300;
    plan.Holes = 1;
    plan.Centres = 2147483647;
    plan.Detectors = std::move(detectors);
    return plan;
}

}  // namespace

TEST(CurveSweep, GivesOneCurveADetectorWhateverItsChoicesInGridOrder)
{
    SweepRunOptions options;
    options.Threads = 2;
    const CurveSweep sweep =
        RunCurveSweep(SmallPlan({"cycles", "degree:0.7", "two-hop", "degree:0.9"}), options, {0.5, 1.0});
    EXPECT_EQ(sweep.Rows.size(), 2u * 4);
    std::vector<std::string> order;
    for (const CurveRow& row : sweep.Curve)
        order.push_back(std::to_string(row.Network) + " " + row.Detector + " " + std::to_string(row.Threshold));
    EXPECT_EQ(order, (std::vector<std::string>{"0 degree 0.500000", "0 degree 1.000000", "0 two-hop 0.500000",
                                               "0 two-hop 1.000000", "1 degree 0.500000", "1 degree 1.000000",
                                               "1 two-hop 0.500000", "1 two-hop 1.000000"}));
    // A higher threshold flags every node a lower one flags.
    for (std::size_t k = 0; k < sweep.Curve.size(); k += 2)
        EXPECT_LE(sweep.Curve[k].Counts.Flagged, sweep.Curve[k + 1].Counts.Flagged);
}

TEST(CurveSweep, IsRefusedWithoutAScoreOrForAShard)
{
    EXPECT_THROW(RunCurveSweep(SmallPlan({"cycles", "hop-extremes"}), {}, {0.5}), std::invalid_argument);
    SweepPlan shard = SmallPlan({"degree"});
    shard.Shard = {1, 2};
    EXPECT_THROW(RunCurveSweep(shard, {}, {0.5}), std::invalid_argument);
}
