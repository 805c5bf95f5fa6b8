// The generator's random source and its mapping to a bounded whole number.
#include "generate/UniformBelow.h"
#include "generate/Xoshiro256StarStar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Xoshiro256StarStar, SameSeedSameStreamOtherSeedOtherStream)
{
    Xoshiro256StarStar a(7);
    Xoshiro256StarStar b(7);
    Xoshiro256StarStar c(8);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        differences += value != c.Next() ? 1 : 0;
    }
    EXPECT_EQ(differences, 100);
}

TEST(Xoshiro256StarStar, SeedZeroStillGivesAVaryingStream)
{
    // An all-zero state would give zeros for ever; the seeding must avoid it.
    Xoshiro256StarStar random(0);
    const std::uint64_t first = random.Next();
    bool varies = false;
    for (int i = 0; i < 10; ++i)
        varies = varies || random.Next() != first;
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(varies);
}

class UniformBelowBound : public testing::TestWithParam<std::uint32_t> {};

TEST_P(UniformBelowBound, StaysBelowTheBoundAndReachesItsTop)
{
    const std::uint32_t bound = GetParam();
    Xoshiro256StarStar random(bound);
    std::uint32_t highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t value = UniformBelow(random, bound);
        ASSERT_LT(value, bound);
        highest = std::max(highest, value);
    }
    // 20000 draws: the top tenth of the range is all but certain to be hit.
    EXPECT_GE(highest, bound - 1 - (bound - 1) / 10);
}

INSTANTIATE_TEST_SUITE_P(Bounds, UniformBelowBound,
                         testing::Values(1u, 2u, 3u, 7u, 400u, 499u, 65537u, 2147483647u, 4294967295u));

TEST(UniformBelow, EveryValueOfASmallBoundIsAboutEquallyLikely)
{
    // Fixed seed: the counts are the same on every run; 60000 draws over 6
    // values give 10000 each, give or take about 100.
    Xoshiro256StarStar random(12345);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i)
        ++counts[UniformBelow(random, 6)];
    for (int count : counts) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(UniformBelow, LargeBoundFillsBothHalvesEvenly)
{
    // Close to 2^32, where a plain modulo would favour the lower values most.
    const std::uint32_t bound = 3000000000u;
    Xoshiro256StarStar random(99);
    int upper = 0;
    for (int i = 0; i < 40000; ++i)
        upper += UniformBelow(random, bound) >= bound / 2 ? 1 : 0;
    EXPECT_GT(upper, 19000);
    EXPECT_LT(upper, 21000);
}

}  // namespace
