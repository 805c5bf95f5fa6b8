// The distance transform shares rows and columns among the threads; every
// thread count gives the same squared distances.
#include "scene/MaskDistance.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <random>

TEST(MaskDistanceThreads, EveryThreadCountGivesTheSameDistances)
{
    SceneMask mask;
    mask.Width = 203;
    mask.Height = 157;
    std::mt19937 random(99);
    std::bernoulli_distribution black(0.003);
    for (int i = 0; i < mask.Width * mask.Height; ++i)
        mask.Black.push_back(black(random) ? 1 : 0);

    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const MaskDistance alone(mask);
    for (const int count : {2, 3, 7}) {
        omp_set_num_threads(count);
        const MaskDistance shared(mask);
        for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x)
                ASSERT_EQ(shared.SquaredAt({x, y}), alone.SquaredAt({x, y})) << count << " threads at " << x << ", " << y;
    }
    omp_set_num_threads(threads);
}
