// Degrees that no field can give are told before any network is made, and
// the calibration of a sparse field stays a field instead of collapsing.
#include "sweep/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

struct ReachCase {
    double Target;
    int Nodes;
    std::string Why;  // the start of the reason; empty: it can be tried
};

const ReachCase ReachCases[] = {
    {50.0, 10, "a degree of 50 cannot be reached with 10 nodes: each has at most 9 neighbours"},
    {9.0, 10, ""},
    {9.18, 10, ""},  // within 2% of 9
    {9.2, 10, "a degree of 9.2 cannot be reached with 10 nodes"},
    {6.0, 1, "a degree of 6 cannot be reached with 1 node: it has no other to link to"},
    {0.001, 100, "a degree of 0.001 cannot be measured with 100 nodes: their average degree moves in steps of 2/100"},
    {1e-300, 100, "a degree of 1e-300 cannot be measured with 100 nodes"},
    {0.02, 100, ""},  // one link
    {0.03, 100, "a degree of 0.03 cannot be measured with 100 nodes"},  // between one link and two
    {2e-8, 100000000, "a degree of 2e-08 needs a field side of about "},
    {0.0, 100, "a degree of 0 cannot be reached: it must be a positive number"},
    {-1.0, 100, "a degree of -1 cannot be reached: it must be a positive number"},
    {std::numeric_limits<double>::quiet_NaN(), 100, "a degree of nan cannot be reached"},
    {std::numeric_limits<double>::infinity(), 100, "a degree of inf cannot be reached"},
};

class DegreeReach : public ::testing::TestWithParam<ReachCase> {};

}  // namespace

TEST_P(DegreeReach, IsToldBeforeAnyNetwork)
{
    const ReachCase& c = GetParam();
    const std::optional<std::string> why = WhyUnreachable(c.Target, c.Nodes, 18.0);
    if (c.Why.empty()) {
        EXPECT_FALSE(why) << *why;
        return;
    }
    ASSERT_TRUE(why) << c.Target;
    EXPECT_EQ(why->substr(0, c.Why.size()), c.Why);
    EXPECT_THROW(CalibrateNetwork(c.Target, 1, c.Nodes, 3, 18.0), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Targets, DegreeReach, ::testing::ValuesIn(ReachCases));

// Two links among 100 nodes: the first fields have none at all, which must
// shrink the side step by step rather than to a single pixel.
TEST(Calibration, ASparseTargetIsReachedInAFieldOfItsOwnSize)
{
    const CalibratedNetwork calibrated = CalibrateNetwork(0.04, 1, 100, 0, 18.0);
    EXPECT_NEAR(calibrated.Degree, 0.04, 0.04 * CalibrationTolerance);
    const double expected = std::sqrt(100 * 3.141592653589793 * 18.0 * 18.0 / 0.04);
    EXPECT_GT(calibrated.Truth.Width, expected / 4);
    EXPECT_LT(calibrated.Truth.Width, expected * 4);
}
