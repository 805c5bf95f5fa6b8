#include "score/Outcome.h"
#include "score/Proportion.h"
#include "score/Score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// --- The outcome of one node -------------------------------------------------

struct OutcomeCase {
    bool Flagged;
    bool InTruth;
    bool InTruthPlus;
    Outcome Expected;
    const char* Name;
};

// T+ holds T, so a node in T counts as in T+ whatever its own InTruthPlus
// says: flagged it is found, unflagged it is missed. A node outside T that is
// not flagged is rightly left alone, in T+ or not.
const OutcomeCase OutcomeCases[] = {
    {true, true, true, Outcome::Found, "found"},
    {true, true, false, Outcome::Found, "found"},
    {true, false, true, Outcome::Accepted, "accepted"},
    {true, false, false, Outcome::FalseAlarm, "false alarm"},
    {false, true, true, Outcome::Missed, "missed"},
    {false, true, false, Outcome::Missed, "missed"},
    {false, false, true, Outcome::Interior, "interior"},
    {false, false, false, Outcome::Interior, "interior"},
};

}  // namespace

TEST(Outcome, EveryCombinationOfFlagAndTruth)
{
    for (const OutcomeCase& c : OutcomeCases) {
        SCOPED_TRACE(testing::Message() << "flagged " << c.Flagged << ", in T " << c.InTruth << ", in T+ " << c.InTruthPlus);
        const Outcome outcome = OutcomeOf(JudgedNode{7, c.Flagged, c.InTruth, c.InTruthPlus});
        EXPECT_EQ(outcome, c.Expected);
        EXPECT_EQ(OutcomeName(outcome), c.Name);
    }
}

namespace {

// --- Counts and ratios of a judgement ----------------------------------------

JudgedNode Node(int id, bool flagged, bool inTruth, bool inTruthPlus)
{
    return {id, flagged, inTruth, inTruthPlus};
}

struct ScoreCase {
    const char* Name;
    std::vector<JudgedNode> Nodes;
    ScoreCounts Expected;
    std::optional<double> Recall;
    std::optional<double> Precision;
    std::optional<double> F1;

    friend void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.Name; }
};

constexpr bool F = false;
constexpr bool T = true;

// Counts: judged, flagged, |T|, |T+|, found, accepted, false alarms, missed, interior.
const ScoreCase ScoreCases[] = {
    {"Empty", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, std::nullopt, std::nullopt},
    {"AllFlaggedAllInTruth",
     {Node(0, T, T, T), Node(1, T, T, T), Node(2, T, T, T)},
     {3, 3, 3, 3, 3, 0, 0, 0, 0},
     1.0,
     1.0,
     1.0},
    {"NoneFlagged",
     {Node(0, F, T, T), Node(1, F, F, F), Node(2, F, T, T), Node(3, F, F, T)},
     {4, 0, 2, 3, 0, 0, 0, 2, 2},
     0.0,
     std::nullopt,
     std::nullopt},
    // Flagged only where flagging is no error, but none of T found: every
    // flag is right, the recall is 0, and F1 is 0, not absent.
    {"FlaggedOnlyNearTheBoundary",
     {Node(0, T, F, T), Node(1, T, F, T), Node(2, F, T, T), Node(3, F, F, F)},
     {4, 2, 1, 3, 0, 2, 0, 1, 1},
     0.0,
     1.0,
     0.0},
    {"AllAcceptedAndNothingToFind",
     {Node(0, T, F, T), Node(1, F, F, F)},
     {2, 1, 0, 1, 0, 1, 0, 0, 1},
     std::nullopt,
     1.0,
     std::nullopt},
    {"BothRatiosZero",
     {Node(0, T, F, F), Node(1, F, T, T), Node(2, F, F, F)},
     {3, 1, 1, 1, 0, 0, 1, 1, 1},
     0.0,
     0.0,
     std::nullopt},
    // 3 found, 1 accepted, 2 false alarms, 1 missed, 3 interior of which one
    // is in T+: recall 3/4, precision 4/6, F1 2 · 3/4 · 2/3 / (3/4 + 2/3) = 12/17.
    {"Mixed",
     {Node(0, T, T, T), Node(1, F, F, F), Node(2, T, F, F), Node(3, T, F, T), Node(4, F, T, T), Node(5, T, T, T),
      Node(6, F, F, T), Node(7, T, F, F), Node(8, T, T, T), Node(9, F, F, F)},
     {10, 6, 4, 6, 3, 1, 2, 1, 3},
     0.75,
     4.0 / 6.0,
     12.0 / 17.0},
    // In T without the T+ flag still counts in T+, which holds T.
    {"TruthWithoutItsPlusFlag",
     {Node(0, T, T, F), Node(1, F, T, F)},
     {2, 1, 2, 2, 1, 0, 0, 1, 0},
     0.5,
     1.0,
     2.0 / 3.0},
};

void ExpectRatio(const std::optional<double>& actual, const std::optional<double>& expected, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-12);
    }
}

class ScoreJudgementTest : public testing::TestWithParam<ScoreCase> {};

}  // namespace

TEST_P(ScoreJudgementTest, CountsAndRatios)
{
    const ScoreCase& c = GetParam();
    const Score score = ScoreJudgement(c.Nodes);
    const ScoreCounts& got = score.Counts;
    const ScoreCounts& want = c.Expected;
    EXPECT_EQ(got.Judged, want.Judged);
    EXPECT_EQ(got.Flagged, want.Flagged);
    EXPECT_EQ(got.Truth, want.Truth);
    EXPECT_EQ(got.TruthPlus, want.TruthPlus);
    EXPECT_EQ(got.Found, want.Found);
    EXPECT_EQ(got.Accepted, want.Accepted);
    EXPECT_EQ(got.FalseAlarms, want.FalseAlarms);
    EXPECT_EQ(got.Missed, want.Missed);
    EXPECT_EQ(got.Interior, want.Interior);

    ExpectRatio(score.Recall().Value(), c.Recall, "recall");
    ExpectRatio(score.Precision().Value(), c.Precision, "precision");
    ExpectRatio(score.F1(), c.F1, "F1");
    // A ratio without a denominator has no interval either.
    EXPECT_EQ(score.Recall().Interval().has_value(), c.Recall.has_value());
    EXPECT_EQ(score.Precision().Interval().has_value(), c.Precision.has_value());
}

INSTANTIATE_TEST_SUITE_P(Judgements, ScoreJudgementTest, testing::ValuesIn(ScoreCases),
                         [](const testing::TestParamInfo<ScoreCase>& param) { return std::string(param.param.Name); });

namespace {

// --- The Wilson interval ------------------------------------------------------

// The Wilson bounds are the two shares p with (h - p)² = z² p (1 - p) / n,
// h = hits / n: the roots of (1 + z²/n) p² - (2h + z²/n) p + h² = 0.
ConfidenceInterval WilsonRoots(std::size_t hits, std::size_t of, double z)
{
    const double n = static_cast<double>(of);
    const double h = static_cast<double>(hits) / n;
    const double a = 1 + z * z / n;
    const double b = -(2 * h + z * z / n);
    const double c = h * h;
    const double root = std::sqrt(b * b - 4 * a * c);
    return {(-b - root) / (2 * a), (-b + root) / (2 * a)};
}

struct PublishedInterval {
    std::size_t Hits;
    std::size_t Of;
    double Low;
    double High;
};

// Wilson 95 % intervals as tables of them give them, to four decimals.
const PublishedInterval Published[] = {
    {0, 10, 0.0, 0.2775},
    {10, 10, 0.7225, 1.0},
    {5, 10, 0.2366, 0.7634},
    {1, 3, 0.0615, 0.7923},
};

}  // namespace

TEST(WilsonInterval, MatchesPublishedValues)
{
    for (const PublishedInterval& p : Published) {
        SCOPED_TRACE(testing::Message() << p.Hits << " of " << p.Of);
        const std::optional<ConfidenceInterval> interval = Proportion{p.Hits, p.Of}.Interval();
        ASSERT_TRUE(interval.has_value());
        EXPECT_NEAR(interval->Low, p.Low, 5e-5);
        EXPECT_NEAR(interval->High, p.High, 5e-5);
    }
}

// Every count up to 40 trials, for the 95 % quantile and two others: the
// bounds are the roots, stay within [0, 1] and hold the share.
TEST(WilsonInterval, IsTheRootsOfTheScoreEquation)
{
    for (const double z : {Z95, 1.0, 2.575829303548901}) {
        for (std::size_t of = 1; of <= 40; ++of) {
            for (std::size_t hits = 0; hits <= of; ++hits) {
                SCOPED_TRACE(testing::Message() << hits << " of " << of << ", z " << z);
                const Proportion share{hits, of};
                const std::optional<ConfidenceInterval> interval = share.Interval(z);
                ASSERT_TRUE(interval.has_value());
                const ConfidenceInterval roots = WilsonRoots(hits, of, z);
                EXPECT_NEAR(interval->Low, std::max(0.0, roots.Low), 1e-12);
                EXPECT_NEAR(interval->High, std::min(1.0, roots.High), 1e-12);
                EXPECT_GE(interval->Low, 0.0);
                EXPECT_LE(interval->High, 1.0);
                const double value = *share.Value();
                EXPECT_LE(interval->Low, value);
                EXPECT_GE(interval->High, value);
                // Never a point: some doubt is left even at 0 and 1.
                EXPECT_LT(interval->Low, interval->High);
            }
        }
    }
}

TEST(WilsonInterval, NarrowsWithMoreTrials)
{
    double width = 1.0;
    for (const std::size_t of : {4u, 16u, 64u, 256u, 1024u}) {
        const ConfidenceInterval interval = *Proportion{of / 4, of}.Interval();
        EXPECT_LT(interval.High - interval.Low, width) << of;
        width = interval.High - interval.Low;
    }
    // Near the normal approximation for many trials: 2 · 1.96 · √(0.25 · 0.75 / 1024).
    EXPECT_NEAR(width, 2 * Z95 * std::sqrt(0.25 * 0.75 / 1024), 1e-3);
}

TEST(WilsonInterval, NoTrialsNoValueAndNoInterval)
{
    const Proportion none{0, 0};
    EXPECT_FALSE(none.Value().has_value());
    EXPECT_FALSE(none.Interval().has_value());
}
