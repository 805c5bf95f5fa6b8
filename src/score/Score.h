#pragma once

#include "score/Outcome.h"
#include "score/Proportion.h"

#include <cstddef>
#include <optional>
#include <span>

// How many judged nodes fall in each set and outcome.
struct ScoreCounts {
    std::size_t Judged = 0;
    std::size_t Flagged = 0;
    std::size_t Truth = 0;      // |T|
    std::size_t TruthPlus = 0;  // |T+|
    std::size_t Found = 0;
    std::size_t Accepted = 0;
    std::size_t FalseAlarms = 0;
    std::size_t Missed = 0;
    std::size_t Interior = 0;
};

// A judgement scored against the truth:
//   recall    = |flagged ∩ T| / |T|
//   precision = |flagged ∩ T+| / |flagged|
//   F1        = their harmonic mean.
struct Score {
    ScoreCounts Counts;

    Proportion Recall() const { return {Counts.Found, Counts.Truth}; }
    Proportion Precision() const { return {Counts.Found + Counts.Accepted, Counts.Flagged}; }
    // Absent when either ratio is, or when both are 0 (0 / 0 again).
    std::optional<double> F1() const;
};

Score ScoreJudgement(std::span<const JudgedNode> nodes);
