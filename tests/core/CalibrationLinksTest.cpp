/*
 * Calibrates networks of 3000 nodes to a target average degree under several link models. Each
 * case then finds the neighbour lists again with the same model and compares their degree with the
 * reported one. For models other than the unit disk, it also checks that the unit disk would have
 * given a clearly different degree.
 */
#include "network/LinkModel.h"
#include "network/NeighbourLists.h"
#include "sweep/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// A sweep's networks reach their degree under the link model they are judged with.

namespace {

struct CalibrationCase {
    std::string Links;
    double Target;
    std::uint64_t Seed;
};

class CalibrationUnderLinks : public ::testing::TestWithParam<CalibrationCase> {};

}  // namespace

TEST_P(CalibrationUnderLinks, MeasuredDegreeWithinTwoPercentUnderTheModel)
{
    const CalibrationCase& c = GetParam();
    LinkModel links = ParseLinkModel(c.Links);
    // Set before both uses below: the calibration and the recount must get the same model, seed
    // included, for their links to agree.
    links.Seed = 11;
    const CalibratedNetwork calibrated = CalibrateNetwork(c.Target, c.Seed, 3000, 2, 18.0, links);
    EXPECT_LE(std::fabs(calibrated.Degree - c.Target), 0.02 * c.Target);
    // The degree is that of the model's own lists, not the unit disk's.
    const NeighbourLists lists = FindNeighbourLists(calibrated.Network.Nodes, 18.0, links);
    // No factor of two here: the sum of degrees counts each link at both of its ends.
    EXPECT_DOUBLE_EQ(calibrated.Degree, static_cast<double>(lists.Links()) / 3000.0);
    EXPECT_EQ(calibrated.Links, links);
    if (!links.IsUnitDisk()) {
        const double unitDisk = MeasuredDegree(calibrated.Network.Nodes, 18.0);
        // For a target of 10 the model's degree may be off by 0.2 at most, while the unit disk's
        // must be off by more than 0.5.
        EXPECT_GT(std::fabs(unitDisk - c.Target), 0.05 * c.Target) << "the model should move the degree: " << unitDisk;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, CalibrationUnderLinks,
                         ::testing::Values(CalibrationCase{"udg", 10.0, 1}, CalibrationCase{"qudg:0.6", 10.0, 2},
                                           CalibrationCase{"qudg:0.5:linear", 8.0, 3}, CalibrationCase{"lognormal:6", 12.0, 4},
                                           CalibrationCase{"lognormal:3:4", 9.0, 5}));
