#include "truth/BorderBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// A field of 100 x 80 pixels: x runs from 0 to 99, y from 0 to 79.
FieldTruth Plain()
{
    return {100, 80, 18.0, {}, 1, {}};
}

// A larger field, so that its edges lie far from the holes.
FieldTruth OneHole()
{
    return {200, 200, 18.0, {{100, 100, 20}}, 2, {}};
}

// Two holes whose circles lie 40 pixels apart along y = 100; the second is
// listed last and is the nearer for some positions.
FieldTruth TwoHoles()
{
    return {200, 200, 18.0, {{60, 100, 20}, {140, 100, 15}}, 3, {}};
}

// A hole that crosses the left edge of the field.
FieldTruth HoleOnTheEdge()
{
    return {200, 200, 18.0, {{0, 100, 20}}, 4, {}};
}

// A range that is not whole: 17 lies inside the band, 18 outside.
FieldTruth HalfPixelRange()
{
    return {100, 80, 17.5, {}, 5, {}};
}

struct BorderCase {
    const char* Name;
    FieldTruth (*Field)();
    NodePosition Position;
    double Distance;  // worked out by hand from the rectangle and the circles
    bool InBand;      // stated on its own, not derived from Distance

    friend void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.Name; }
};

const BorderCase BorderCases[] = {
    // The rectangle's corners and edges are the last pixels, Width - 1 and Height - 1.
    {"TopLeftCorner", Plain, {0, 0}, 0.0, true},
    {"BottomRightCorner", Plain, {99, 79}, 0.0, true},
    {"TopEdge", Plain, {50, 0}, 0.0, true},
    {"RightEdge", Plain, {99, 40}, 0.0, true},
    {"BottomEdge", Plain, {30, 79}, 0.0, true},
    {"Middle", Plain, {50, 40}, 39.0, false},  // min(50, 49, 40, 39)
    {"JustInsideTheBandOnTheLeft", Plain, {17, 40}, 17.0, true},
    {"RangeAwayFromTheLeftIsOutside", Plain, {18, 40}, 18.0, false},
    {"JustInsideTheBandOnTheRight", Plain, {82, 40}, 17.0, true},   // 99 - 82
    {"RangeAwayFromTheRightIsOutside", Plain, {81, 40}, 18.0, false},  // 99 - 81
    {"JustInsideTheBandAtTheBottom", Plain, {50, 62}, 17.0, true},  // 79 - 62
    {"RangeAwayFromTheBottomIsOutside", Plain, {50, 61}, 18.0, false},
    {"NearerTopThanLeft", Plain, {30, 12}, 12.0, true},
    // Outside the rectangle: the distance to its nearest point.
    {"OutsideBeyondTheCorner", Plain, {-3, -4}, 5.0, true},  // 3-4-5 from (0, 0)
    {"OutsideToTheRight", Plain, {105, 40}, 6.0, true},     // from (99, 40)
    {"OutsideBelow", Plain, {50, 80}, 1.0, true},           // from (50, 79)
    {"FarOutsideBeyondTheCorner", Plain, {111, 95}, 20.0, false},  // 12-16-20 from (99, 79)
    // A hole of radius 20 at (100, 100); the field's edges are 61 or more away.
    {"OnAHolesCircle", OneHole, {100, 120}, 0.0, true},
    {"OutsideAHoleNearItsCircle", OneHole, {124, 107}, 5.0, true},  // 7-24-25 from the centre
    {"RangeAwayFromAHoleIsOutside", OneHole, {100, 138}, 18.0, false},
    {"JustInsideTheBandOfAHole", OneHole, {100, 137}, 17.0, true},
    {"InsideAHole", OneHole, {103, 104}, 15.0, true},  // 5 from the centre
    {"AtAHolesCentre", OneHole, {100, 100}, 20.0, false},
    {"InsideAHoleOffTheGrid", OneHole, {110, 110}, 20.0 - std::sqrt(200.0), true},
    {"OutsideAHoleOffTheGrid", OneHole, {115, 115}, std::sqrt(450.0) - 20.0, true},
    // Two holes: the nearer circle counts, whichever comes first in the list.
    {"BetweenTwoHolesNearerTheFirst", TwoHoles, {100, 100}, 20.0, false},  // 40 - 20 against 40 - 15
    {"BetweenTwoHolesNearerTheSecond", TwoHoles, {115, 100}, 10.0, true},  // 55 - 20 against 25 - 15
    {"InsideTheSecondHole", TwoHoles, {146, 108}, 5.0, true},              // 10 from its centre
    // A hole that crosses the edge: nearer than the edge itself.
    {"HoleNearerThanTheEdge", HoleOnTheEdge, {30, 100}, 10.0, true},
    {"EdgeNearerThanTheHole", HoleOnTheEdge, {5, 160}, 5.0, true},  // the circle lies some 40 away
    {"HalfPixelRangeTakesSeventeen", HalfPixelRange, {17, 40}, 17.0, true},
    {"HalfPixelRangeLeavesEighteen", HalfPixelRange, {18, 40}, 18.0, false},
};

class BorderDistanceTest : public testing::TestWithParam<BorderCase> {};

}  // namespace

TEST_P(BorderDistanceTest, DistanceAndBand)
{
    const BorderCase& c = GetParam();
    const FieldTruth field = c.Field();
    EXPECT_NEAR(BorderDistance(field, c.Position), c.Distance, 1e-12);
    const std::vector<NodePosition> one{c.Position};
    const std::vector<bool> band = BorderBand(field, one);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0], c.InBand);
}

INSTANTIATE_TEST_SUITE_P(Positions, BorderDistanceTest, testing::ValuesIn(BorderCases),
                         [](const testing::TestParamInfo<BorderCase>& param) { return std::string(param.param.Name); });

// Many positions at once: one flag each, in the order given, for every field.
TEST(BorderBand, FlagsEveryPositionInOrder)
{
    for (FieldTruth (*make)() : {Plain, OneHole, TwoHoles, HoleOnTheEdge, HalfPixelRange}) {
        const FieldTruth field = make();
        std::vector<NodePosition> positions;
        std::vector<bool> expected;
        // Backwards through the table, so that the order differs from it.
        for (auto c = std::rbegin(BorderCases); c != std::rend(BorderCases); ++c) {
            if (c->Field == make) {
                positions.push_back(c->Position);
                expected.push_back(c->InBand);
            }
        }
        SCOPED_TRACE(testing::Message() << "field " << field.Width << " x " << field.Height << " with "
                                        << field.Holes.size() << " holes, range " << field.Range);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(BorderBand(field, positions), expected);
    }
}

TEST(BorderBand, NoPositionsNoFlags)
{
    EXPECT_TRUE(BorderBand(OneHole(), {}).empty());
}
