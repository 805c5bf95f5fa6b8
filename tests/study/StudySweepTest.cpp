#include "study/Judgement.h"
#include "study/StudySweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

SweepPlan SmallPlan()
{
    SweepPlan plan;
    plan.Degrees = {8.0, 12.0};
    plan.Seeds = 2;
    plan.Nodes = 600;
    plan.Holes = 1;
    return plan;
}

void ExpectSameRows(const std::vector<SweepRow>& a, const std::vector<SweepRow>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "row " << k);
        EXPECT_EQ(a[k].Seed, b[k].Seed);
        EXPECT_EQ(a[k].Degree, b[k].Degree);
        EXPECT_EQ(a[k].Side, b[k].Side);
        EXPECT_EQ(a[k].Counts.Flagged, b[k].Counts.Flagged);
        EXPECT_EQ(a[k].Counts.Found, b[k].Counts.Found);
        EXPECT_EQ(a[k].Counts.Accepted, b[k].Counts.Accepted);
        EXPECT_EQ(a[k].Counts.Truth, b[k].Counts.Truth);
        EXPECT_EQ(a[k].Precision, b[k].Precision);
        EXPECT_EQ(a[k].Recall, b[k].Recall);
    }
}

// A detector that flags what the Run flags must score exactly as the Run.
TEST(StudySweep, ADetectorWithTheRunsFlagsGivesTheRunsRows)
{
    const SweepPlan plan = SmallPlan();
    SweepDetector again;
    again.Name = "the run again";
    again.Flags = [&plan](const std::shared_ptr<const StudyNetwork>& network, std::span<const int> ids) {
        StudyNetwork copy = StudyNetwork::FromPositions({network->Positions().begin(), network->Positions().end()});
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(std::min(plan.Centres, network->Nodes())));
        return Judge(copy, {.Centres = plan.Centres, .Marks = plan.Marks}).BoundaryIds();
    };
    SweepRunOptions options;
    options.Threads = 2;
    ExpectSameRows(RunStudySweep(plan, options), RunStudySweep(plan, options, again));
}

TEST(StudySweep, ADetectorFlaggingEverythingHasPerfectRecall)
{
    SweepDetector all;
    all.Flags = [](const std::shared_ptr<const StudyNetwork>&, std::span<const int> ids) {
        return std::vector<int>(ids.begin(), ids.end());
    };
    for (const SweepRow& row : RunStudySweep(SmallPlan(), {}, all)) {
        EXPECT_EQ(row.Counts.Flagged, row.Counts.Judged);
        EXPECT_EQ(row.Counts.Missed, 0u);
        if (row.Counts.Truth > 0)
            EXPECT_EQ(row.Recall, 1.0);
    }
}

TEST(StudySweep, WhatTheDetectorThrowsFailsTheSweep)
{
    std::atomic<int> calls{0};
    SweepDetector failing;
    failing.Flags = [&calls](const std::shared_ptr<const StudyNetwork>&, std::span<const int>) -> std::vector<int> {
        ++calls;
        throw std::runtime_error("detector gave up");
    };
    SweepRunOptions options;
    options.Threads = 1;
    EXPECT_THROW(RunStudySweep(SmallPlan(), options, failing), std::runtime_error);
    EXPECT_EQ(calls.load(), 1);
}

TEST(StudySweep, AFlagOutsideTheJudgedIdsFailsTheSweep)
{
    SweepDetector stray;
    stray.Flags = [](const std::shared_ptr<const StudyNetwork>& network, std::span<const int>) {
        return std::vector<int>{network->Nodes() - 1};
    };
    EXPECT_THROW(RunStudySweep(SmallPlan(), {}, stray), std::invalid_argument);
}

}  // namespace
