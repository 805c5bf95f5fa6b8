// The hop-profile rows do not depend on how many threads make them.
#include "AdjacencyLists.h"
#include "DiskLists.h"
#include "detectors/HopProfileDetector.h"
#include "detectors/HopProfileFeatures.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <memory>
#include <vector>

namespace {

TEST(HopProfileThreads, OneTwoAndThreeThreadsGiveTheSameRows)
{
    const auto lists = DiskLists(UniformPositions(31, 900, 260), 18.0);
    const AdjacencyLists input(lists);
    // The setting outlives the test, so the old limit is kept here and put back after the loop;
    // otherwise later tests in the same process would run on three threads.
    const int before = omp_get_max_threads();
    std::vector<std::vector<HopProfileRow>> byThreads;
    for (const int threads : {1, 2, 3}) {
        // The limit applies only to parallel regions started after this call, so it must be set
        // before the rows are made.
        omp_set_num_threads(threads);
        byThreads.push_back(HopProfileRows(input.Input(), input.AllIds()));
    }
    omp_set_num_threads(before);
    // The one-thread run is the reference for both others.
    EXPECT_EQ(byThreads[0], byThreads[1]);
    EXPECT_EQ(byThreads[0], byThreads[2]);
}

TEST(HopProfileThreads, OneTwoAndThreeThreadsGiveTheSameVerdicts)
{
    const auto lists = DiskLists(UniformPositions(32, 900, 260), 18.0);
    const AdjacencyLists input(lists);
    const HopProfileDetector detector(std::make_shared<const HopProfileModel>(ShippedHopProfileModel()), "");
    const int before = omp_get_max_threads();
    std::vector<std::vector<DetectorVerdict>> byThreads;
    for (const int threads : {1, 2, 3}) {
        omp_set_num_threads(threads);
        byThreads.push_back(detector.Judge(input.Input(), input.AllIds()));
    }
    omp_set_num_threads(before);
    // Entry 0 is the one-thread reference, so comparing starts at 1. Entry t ran on t + 1 threads,
    // so t = 2 reports 3 threads.
    for (std::size_t t = 1; t < byThreads.size(); ++t)
        for (std::size_t i = 0; i < byThreads[0].size(); ++i) {
            EXPECT_EQ(byThreads[t][i].Flagged, byThreads[0][i].Flagged) << "node " << i << ", " << t + 1 << " threads";
            // No tolerance is given, so even a slight shift of a score with the thread count
            // fails.
            EXPECT_EQ(byThreads[t][i].Score, byThreads[0][i].Score) << "node " << i << ", " << t + 1 << " threads";
        }
}

}  // namespace
