// The distance transform of a floor plan is exact: on seeded random masks of
// every shape it gives, pixel for pixel, the squared distance that a look at
// every black pixel gives.
#include "scene/MaskDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Flags are drawn one a pixel, row after row, the order in which x and y map to the index y *
// Width + x. A density of 0.0 gives no black pixel and 1.0 gives only black ones, so both ends can
// be asked for exactly. Digest and Path stay unset.
SceneMask RandomMask(int width, int height, double density, std::uint32_t seed)
{
    SceneMask mask;
    mask.Width = width;
    mask.Height = height;
    std::mt19937 random(seed);
    std::bernoulli_distribution black(density);
    for (int i = 0; i < width * height; ++i)
        mask.Black.push_back(black(random) ? 1 : 0);
    return mask;
}

// Starting from NoBlack lets a mask without black pixels give that value back. The minimum is
// right only because NoBlack is greater than the squared distances met here.
std::uint64_t NearestBlackSquared(const SceneMask& mask, int x, int y)
{
    std::uint64_t best = MaskDistance::NoBlack;
    for (int by = 0; by < mask.Height; ++by)
        for (int bx = 0; bx < mask.Width; ++bx)
            if (mask.IsBlack({bx, by})) {
                // The difference is taken and made positive while still signed. Subtracting
                // unsigned values would wrap for a black pixel to the left of x.
                const auto dx = static_cast<std::uint64_t>(std::abs(bx - x));
                const auto dy = static_cast<std::uint64_t>(std::abs(by - y));
                best = std::min(best, dx * dx + dy * dy);
            }
    return best;
}

// An ASSERT leaves only this helper at the first pixel that differs, so one wrong transform does
// not print a failure for each pixel.
void ExpectMatchesEveryBlackPixel(const SceneMask& mask)
{
    const MaskDistance distance(mask);
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
            const std::uint64_t expected = NearestBlackSquared(mask, x, y);
            ASSERT_EQ(distance.SquaredAt({x, y}), expected) << "at (" << x << ", " << y << ")";
            // The root is compared for equality, not nearness: At must give the same double as the
            // root of the exact integer, and infinity where nothing is black.
            const double expectedDistance = expected == MaskDistance::NoBlack
                                                ? std::numeric_limits<double>::infinity()
                                                : std::sqrt(static_cast<double>(expected));
            ASSERT_EQ(distance.At({x, y}), expectedDistance);
        }
}

struct RandomCase {
    int Width;
    int Height;
    double Density;
    std::uint32_t Seed;
};

std::ostream& operator<<(std::ostream& out, const RandomCase& c)
{
    return out << c.Width << "x" << c.Height << " density " << c.Density << " seed " << c.Seed;
}

class MaskDistanceRandom : public testing::TestWithParam<RandomCase> {};

TEST_P(MaskDistanceRandom, MatchesALookAtEveryBlackPixel)
{
    const RandomCase& c = GetParam();
    ExpectMatchesEveryBlackPixel(RandomMask(c.Width, c.Height, c.Density, c.Seed));
}

// Sides of 1, under, at and over the 16 columns handled together; densities
// from none to all, and sparse ones whose parabolas cross far from their pixels.
INSTANTIATE_TEST_SUITE_P(Shapes, MaskDistanceRandom,
                         testing::Values(RandomCase{1, 1, 0.0, 1}, RandomCase{1, 1, 1.0, 1},
                                         RandomCase{1, 40, 0.1, 2}, RandomCase{40, 1, 0.1, 3},
                                         RandomCase{1, 40, 0.0, 2}, RandomCase{40, 1, 1.0, 3},
                                         RandomCase{16, 16, 0.05, 4}, RandomCase{17, 9, 0.3, 5},
                                         RandomCase{33, 47, 0.01, 6}, RandomCase{33, 47, 0.2, 7},
                                         RandomCase{50, 31, 0.002, 8}, RandomCase{31, 50, 0.6, 9},
                                         RandomCase{24, 24, 0.0, 10}, RandomCase{24, 24, 1.0, 11}));

TEST(MaskDistance, OneBlackPixelGivesItsSquaredDistances)
{
    SceneMask mask = RandomMask(7, 5, 0.0, 1);
    // Index 4 * 7 + 6 is 34, the last of the 35 flags, which is pixel (6, 4).
    mask.Black[static_cast<std::size_t>(4 * 7 + 6)] = 1;  // the far corner
    const MaskDistance distance(mask);
    EXPECT_EQ(distance.SquaredAt({0, 0}), 36u + 16u);
    EXPECT_EQ(distance.SquaredAt({6, 4}), 0u);
    // From (3, 0) to (6, 4) is 3 across and 4 down: 9 + 16 is 25, whose root is 5.
    EXPECT_DOUBLE_EQ(distance.At({3, 0}), 5.0);
}

TEST(MaskDistance, RefusesAPositionOffTheImage)
{
    const MaskDistance distance(RandomMask(4, 3, 0.5, 12));
    // Each position is one step past one side. (4, 0) would be index 4, which is pixel (0, 1) in a
    // row of 4, so a check of the index alone would let it through.
    for (const NodePosition outside : {NodePosition{-1, 0}, NodePosition{0, -1}, NodePosition{4, 0},
                                       NodePosition{0, 3}}) {
        EXPECT_THROW(distance.SquaredAt(outside), std::out_of_range);
        EXPECT_THROW(distance.At(outside), std::out_of_range);
    }
}

TEST(MaskDistance, RefusesFlagsThatAreNotOneAPixel)
{
    SceneMask mask = RandomMask(4, 3, 0.5, 13);
    // This leaves 11 flags for 4 x 3 pixels.
    mask.Black.pop_back();
    EXPECT_THROW(MaskDistance{mask}, std::invalid_argument);
}

}  // namespace
