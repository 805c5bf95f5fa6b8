// The hop-profile rows do not depend on how many threads make them.
#include "AdjacencyLists.h"
#include "DiskLists.h"
#include "detectors/HopProfileFeatures.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <vector>

namespace {

TEST(HopProfileThreads, OneTwoAndThreeThreadsGiveTheSameRows)
{
    const auto lists = DiskLists(UniformPositions(31, 900, 260), 18.0);
    const AdjacencyLists input(lists);
    const int before = omp_get_max_threads();
    std::vector<std::vector<HopProfileRow>> byThreads;
    for (const int threads : {1, 2, 3}) {
        omp_set_num_threads(threads);
        byThreads.push_back(HopProfileRows(input.Input(), input.AllIds()));
    }
    omp_set_num_threads(before);
    EXPECT_EQ(byThreads[0], byThreads[1]);
    EXPECT_EQ(byThreads[0], byThreads[2]);
}

}  // namespace
