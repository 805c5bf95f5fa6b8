// Judgements with a chosen detector through the study library: the Run
// unchanged under its name, the baselines' verdicts as a judgement.
#include "study/DetectorJudgement.h"
#include "study/StudyNetwork.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Judges a seeded network of 1500 nodes with the run and with baselines, through Judge and
// JudgementOfDetector. Each test builds the network afresh from the same seed, so the tests share
// no state. In a baseline's judgement the verdicts, scores and reasons run in step by index, and
// the memo lines stay empty; the run's judgement is the one without scores.
StudyNetwork Seeded() { return StudyNetwork::FromPositions(UniformPositions(21, 1500, 400)); }

}  // namespace

TEST(DetectorJudgement, CyclesIsTheRunUnchanged)
{
    StudyNetwork network = Seeded();
    JudgeOptions options;
    // Marks are compared below, so the drawing is kept in both judgements.
    options.KeepDrawing = true;
    const Judgement run = Judge(network, options);
    const Judgement named = Judge(network, "cycles", options);
    EXPECT_EQ(named.Detector, "cycles");
    EXPECT_EQ(named.BoundaryIds(), run.BoundaryIds());
    EXPECT_EQ(named.MemoLines, run.MemoLines);
    EXPECT_EQ(named.Marks.size(), run.Marks.size());
    EXPECT_TRUE(named.Scores.empty());
}

TEST(DetectorJudgement, ABaselineJudgesTheFirstCentresAndMarksEachFlaggedNode)
{
    StudyNetwork network = Seeded();
    JudgeOptions options;
    options.Centres = 300;
    options.KeepDrawing = true;
    const Judgement judgement = Judge(network, "degree:0.9", options);
    EXPECT_EQ(judgement.Detector, "degree:0.9");
    ASSERT_EQ(judgement.Verdicts.size(), 300u);
    // The centres are the lowest ids, so 300 of them end at id 299.
    EXPECT_EQ(judgement.Verdicts.back().Id, 299);
    EXPECT_EQ(judgement.Scores.size(), 300u);
    EXPECT_EQ(judgement.Reasons.size(), 300u);
    EXPECT_TRUE(judgement.MemoLines.empty());
    // Guards the comparison of marks below, which would hold emptily as 0 = 0 if no node were
    // flagged.
    EXPECT_FALSE(judgement.BoundaryIds().empty());
    // The Run marks a boundary node with one ellipse; so is each flagged node marked.
    EXPECT_EQ(judgement.Marks.size(), judgement.BoundaryIds().size());
    // The threshold is strict: a node scoring exactly 0.9 is not flagged.
    for (std::size_t k = 0; k < judgement.Verdicts.size(); ++k)
        EXPECT_EQ(judgement.Verdicts[k].Boundary, *judgement.Scores[k] < 0.9) << k;
}

TEST(DetectorJudgement, HopProfileFlagsTheNodesScoredBelowOne)
{
    StudyNetwork network = Seeded();
    JudgeOptions options;
    options.Centres = 400;
    const Judgement judgement = Judge(network, "hop-profile", options);
    EXPECT_EQ(judgement.Detector, "hop-profile");
    ASSERT_EQ(judgement.Scores.size(), 400u);
    for (std::size_t k = 0; k < judgement.Verdicts.size(); ++k) {
        // The cut is 1 here whatever the model, and a score of exactly 1 counts as interior.
        EXPECT_EQ(judgement.Verdicts[k].Boundary, *judgement.Scores[k] < 1.0) << k;
        EXPECT_EQ(judgement.Reasons[k], judgement.Verdicts[k].Boundary ? "hop profile scored as boundary"
                                                                       : "hop profile scored as interior");
    }
}

TEST(DetectorJudgement, RefusesAnUnknownDetectorAndIdsThatAreNoNodes)
{
    StudyNetwork network = Seeded();
    EXPECT_THROW(Judge(network, "density"), DetectorChoiceError);
    const auto detector = MakeBaselineDetector(ParseDetectorChoice("degree"));
    // Id 0 is a node and 1500 is one past the last, 1499: a single bad id refuses the whole call.
    const std::vector<int> outside{0, 1500};
    EXPECT_THROW(JudgementOfDetector(network, *detector, outside), std::invalid_argument);
}

TEST(DetectorJudgement, TheListNamesEveryDetectorWithItsRule)
{
    const std::vector<DetectorEntry>& list = ListDetectors();
    ASSERT_EQ(list.size(), 5u);
    for (const DetectorEntry& entry : list) {
        EXPECT_FALSE(entry.Description.empty()) << entry.Name;
        // The flag is false for cycles and hop-extremes, so a new detector with scores must be
        // added to this condition.
        EXPECT_EQ(entry.Scored, entry.Name == "degree" || entry.Name == "two-hop" || entry.Name == "hop-profile")
            << entry.Name;
    }
}
