/*
 * Scores one judgement along two routes, directly against the truth and against flag arrays
 * computed beforehand, and requires equal labels and counts through ExpectSameLabels. The
 * remaining tests cover flag arrays of the wrong length and JudgementOfFlags, which turns a list
 * of judged ids and a list of flagged ids into a judgement.
 */
#include "study/GeneratedStudy.h"
#include "study/Judgement.h"
#include "study/JudgementScore.h"
#include "study/NetworkTruth.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Entries are compared position by position, so both scores must list the judged nodes in the same
// order. The size check is fatal because the loop indexes both lists with one k.
void ExpectSameLabels(const ScoredJudgement& a, const ScoredJudgement& b)
{
    ASSERT_EQ(a.Judged.size(), b.Judged.size());
    for (std::size_t k = 0; k < a.Judged.size(); ++k) {
        EXPECT_EQ(a.Judged[k].Id, b.Judged[k].Id);
        EXPECT_EQ(a.Judged[k].Flagged, b.Judged[k].Flagged) << "node " << a.Judged[k].Id;
        EXPECT_EQ(a.Judged[k].InTruth, b.Judged[k].InTruth) << "node " << a.Judged[k].Id;
        EXPECT_EQ(a.Judged[k].InTruthPlus, b.Judged[k].InTruthPlus) << "node " << a.Judged[k].Id;
    }
    EXPECT_EQ(a.Result.Counts.Found, b.Result.Counts.Found);
    EXPECT_EQ(a.Result.Counts.Accepted, b.Result.Counts.Accepted);
    EXPECT_EQ(a.Result.Counts.FalseAlarms, b.Result.Counts.FalseAlarms);
}

// The flags of every node, then the labels of the judged ones, must agree
// with the labelling that tests only the nodes it needs.
TEST(StudyScore, FlagsOfEveryNodeScoreAsTheTruthDoes)
{
    for (const std::uint32_t seed : {11u, 12u}) {
        StudyNetwork network = StudyNetwork::FromPositions(UniformPositions(seed, 900, 150));
        for (const double radius : {18.0, 12.5}) {
            const Judgement judgement = Judge(network, {.Centres = AllCentres, .Marks = MarkMode::PerCentre});
            // Both routes must get the same radius, and both go without a band here; a difference
            // in either could change the labels by itself.
            const ScoredJudgement byTruth = ScoreAgainstTruth(network, judgement, TruthSource{radius, std::nullopt});
            const ScoredJudgement byFlags =
                ScoreAgainstFlags(network, judgement, AlphaBoundaryFlags(network, radius), std::nullopt);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", radius " << radius);
            ExpectSameLabels(byTruth, byFlags);
        }
    }
}

TEST(StudyScore, TheFieldsBandScoresAsTheTruthFileDoes)
{
    GenerateOptions generate;
    generate.Nodes = 1200;
    generate.Width = 260;
    generate.Height = 200;
    generate.Holes = 2;
    generate.Seed = 5;
    GeneratedStudy study = GenerateStudy(generate);
    // Only 400 of the 1200 nodes are judged, while the flag arrays below still cover the whole
    // network.
    const Judgement judgement = Judge(study.Network, {.Centres = 400});
    const ScoredJudgement byTruth = ScoreAgainstTruth(study.Network, judgement, TruthSource{OpenCommRange, study.Field});
    const ScoredJudgement byFlags = ScoreAgainstFlags(study.Network, judgement, AlphaBoundaryFlags(study.Network, OpenCommRange),
                                                      BorderBandFlags(study.Field, study.Network));
    ExpectSameLabels(byTruth, byFlags);
    EXPECT_EQ(study.Field.Holes.size(), 2u);
}

TEST(StudyScore, FlagArraysOfAnotherLengthAreRefused)
{
    StudyNetwork network = StudyNetwork::FromPositions(UniformPositions(3, 50, 60));
    const Judgement judgement = Judge(network);
    EXPECT_THROW(ScoreAgainstFlags(network, judgement, std::vector<bool>(49), std::nullopt), std::invalid_argument);
    // The first array fits the 50 nodes, so the refusal must come from the second one with its 51
    // entries.
    EXPECT_THROW(ScoreAgainstFlags(network, judgement, std::vector<bool>(50), std::vector<bool>(51)), std::invalid_argument);
    EXPECT_THROW(OneHopFlags(network, std::vector<bool>(10)), std::invalid_argument);
}

TEST(JudgementOfFlags, KeepsTheOrderOfTheIdsAndFlagsTheFlagged)
{
    const StudyNetwork network = StudyNetwork::FromPositions({{0, 0}, {5, 0}, {10, 0}, {200, 200}});
    const std::vector<int> ids{3, 0, 2};
    const std::vector<int> flagged{2, 3};
    const Judgement judgement = JudgementOfFlags(network, ids, flagged);
    EXPECT_EQ(judgement.Ids(), ids);
    // The order follows ids {3, 0, 2} and not flagged {2, 3}, hence 3 before 2.
    EXPECT_EQ(judgement.BoundaryIds(), (std::vector<int>{3, 2}));
    // Verdicts[k] belongs to ids[k]. Verdicts[1] is node 0, which has the nodes 5 and 10 away as
    // neighbours; Verdicts[0] is node 3, far from all others.
    EXPECT_EQ(judgement.Verdicts[1].Degree, 2);
    EXPECT_EQ(judgement.Verdicts[0].Degree, 0);
}

TEST(JudgementOfFlags, RefusesIdsThatAreNoJudgement)
{
    const StudyNetwork network = StudyNetwork::FromPositions({{0, 0}, {5, 0}, {10, 0}});
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::vector<int> flagged;
    };
    // Three nodes make 0 to 2 the valid ids, and each row breaks one rule. In the fourth, 2 is a
    // valid node but is not among the judged ones.
    const std::vector<Case> cases{
        {"judged id past the end", {0, 3}, {}},
        {"negative judged id", {-1}, {}},
        {"judged twice", {1, 1}, {}},
        {"flagged but not judged", {0, 1}, {2}},
        {"flagged id past the end", {0}, {7}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(JudgementOfFlags(network, c.ids, c.flagged), std::invalid_argument) << c.name;
}

}  // namespace
