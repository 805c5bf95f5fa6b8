/*
 * Runs small sweeps with detectors supplied by the tests and compares their rows with those of the
 * Run or of a built-in detector. A detector is a callback that gets a network and the judged ids
 * and returns the ids it flags. The failure tests check that a throwing detector, a stray flag, an
 * unknown name and an empty detector list each end the sweep with an exception. Some sweeps use
 * two threads, so callbacks should share only constant or atomic state.
 */
#include "study/Judgement.h"
#include "study/StudySweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// Two degrees times two seeds make four networks of 600 nodes. Centres and Marks keep their
// defaults.
SweepPlan SmallPlan()
{
    SweepPlan plan;
    plan.Degrees = {8.0, 12.0};
    plan.Seeds = 2;
    plan.Nodes = 600;
    plan.Holes = 1;
    return plan;
}

// Pairs rows by index, so their order counts as well. The floating-point fields are compared
// exactly, since both sweeps should do the same arithmetic on the same networks. The detector's
// name is left out, so that rows of differently named detectors can be compared.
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
        // The detector gets a const network, so it judges a copy built from the same positions.
        StudyNetwork copy = StudyNetwork::FromPositions({network->Positions().begin(), network->Positions().end()});
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(std::min(plan.Centres, network->Nodes())));
        // Centres and Marks must be those of the plan, or this judgement could differ from the
        // sweep's own.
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
        // With no truth nodes there is nothing to recall, so the value is checked only where the
        // truth is not empty.
        if (row.Counts.Truth > 0) {
            EXPECT_EQ(row.Recall, 1.0);
        }
    }
}

TEST(StudySweep, WhatTheDetectorThrowsFailsTheSweep)
{
    std::atomic<int> calls{0};
    SweepDetector failing;
    // The return type must be spelled out: a body that only throws would make the lambda return
    // void.
    failing.Flags = [&calls](const std::shared_ptr<const StudyNetwork>&, std::span<const int>) -> std::vector<int> {
        ++calls;
        throw std::runtime_error("detector gave up");
    };
    SweepRunOptions options;
    // One thread makes the count below exact: the first call throws and the other three networks
    // never reach the detector. With more threads, another call could already be under way.
    options.Threads = 1;
    EXPECT_THROW(RunStudySweep(SmallPlan(), options, failing), std::runtime_error);
    EXPECT_EQ(calls.load(), 1);
}

TEST(StudySweep, AFlagOutsideTheJudgedIdsFailsTheSweep)
{
    SweepDetector stray;
    stray.Flags = [](const std::shared_ptr<const StudyNetwork>& network, std::span<const int>) {
        // Returns id 599 of 600 nodes, which is a stray flag only as long as the plan judges fewer
        // centres than there are nodes.
        return std::vector<int>{network->Nodes() - 1};
    };
    EXPECT_THROW(RunStudySweep(SmallPlan(), {}, stray), std::invalid_argument);
}

// One bench: the built-in detectors and given ones judge the same networks,
// each network's rows in the detectors' order, and a given detector that
// applies a built-in rule by hand scores as the built-in one.
TEST(StudySweep, TheBenchJudgesEachNetworkByEveryDetectorInTurn)
{
    const SweepPlan plan = SmallPlan();
    SweepDetector byHand;
    byHand.Name = "degree by hand";
    byHand.Flags = [](const std::shared_ptr<const StudyNetwork>& network, std::span<const int> ids) {
        std::vector<int> flagged;
        for (const int id : ids)
            if (network->Degrees()[static_cast<std::size_t>(id)] / network->AverageDegree() < 0.8)
                flagged.push_back(id);
        return flagged;
    };
    SweepDetector degree;
    degree.Name = "degree:0.8";
    // The default SweepDetector takes the place of the Run, the second names a built-in rule
    // without giving Flags, and the third brings its own callback.
    const std::vector<SweepDetector> detectors{SweepDetector{}, degree, byHand};
    SweepRunOptions options;
    options.Threads = 2;
    const std::vector<SweepRow> rows = RunBenchSweep(plan, options, detectors);
    // Two degrees, two seeds and three detectors give 12 rows.
    ASSERT_EQ(rows.size(), plan.Degrees.size() * static_cast<std::size_t>(plan.Seeds) * detectors.size());

    std::vector<SweepRow> run, builtIn, handMade;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Rows of one network lie together in the detectors' order, so k % 3 tells the detector:
        // rows 0, 3, 6 and 9 are the Run's.
        EXPECT_EQ(rows[k].Detector, detectors[k % detectors.size()].Name) << "row " << k;
        (k % 3 == 0 ? run : k % 3 == 1 ? builtIn : handMade).push_back(rows[k]);
    }
    ExpectSameRows(run, RunStudySweep(plan, options));
    ExpectSameRows(builtIn, handMade);
}

TEST(StudySweep, TheBenchRefusesAnUnknownDetectorBeforeAnyNetwork)
{
    std::atomic<int> calls{0};
    SweepDetector counting;
    counting.Name = "counting";
    counting.Flags = [&calls](const std::shared_ptr<const StudyNetwork>&, std::span<const int>) {
        ++calls;
        return std::vector<int>{};
    };
    SweepDetector unknown;
    unknown.Name = "no-such-detector";
    // The counting detector stands before the unknown one, so zero calls show that the names are
    // checked before any judging starts.
    EXPECT_THROW(RunBenchSweep(SmallPlan(), {}, {counting, unknown}), std::invalid_argument);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_THROW(RunBenchSweep(SmallPlan(), {}, {}), std::invalid_argument);
}

}  // namespace
