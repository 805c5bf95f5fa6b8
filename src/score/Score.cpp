/*
 * Tallies judged nodes by label and by outcome in one pass, and combines recall and precision into
 * one F1 value when both exist.
 */
#include "score/Score.h"

std::optional<double> Score::F1() const
{
    const std::optional<double> recall = Recall().Value();
    const std::optional<double> precision = Precision().Value();
    // With both at 0 the division below would be 0 by 0, so there is no F1.
    if (!recall || !precision || *recall + *precision == 0.0)
        return std::nullopt;
    return 2.0 * *recall * *precision / (*recall + *precision);
}

Score ScoreJudgement(std::span<const JudgedNode> nodes)
{
    ScoreCounts c;
    for (const JudgedNode& node : nodes) {
        ++c.Judged;
        c.Flagged += node.Flagged ? 1 : 0;
        c.Truth += node.InTruth ? 1 : 0;
        // A node in T counts in T+ even when its own T+ flag is unset.
        c.TruthPlus += node.InTruth || node.InTruthPlus ? 1 : 0;
        switch (OutcomeOf(node)) {
        case Outcome::Found:
            ++c.Found;
            break;
        case Outcome::Accepted:
            ++c.Accepted;
            break;
        case Outcome::FalseAlarm:
            ++c.FalseAlarms;
            break;
        case Outcome::Missed:
            ++c.Missed;
            break;
        case Outcome::Interior:
            ++c.Interior;
            break;
        }
    }
    return {c};
}
