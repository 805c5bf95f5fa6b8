#pragma once

#include "score/JudgedTruth.h"
#include "score/Outcome.h"
#include "score/Score.h"
#include "study/Judgement.h"
#include "study/StudyNetwork.h"

#include <optional>
#include <vector>

// A judgement scored: its judged nodes labelled by the truth, in the order
// judged, and the counts and ratios they make.
struct ScoredJudgement {
    std::vector<JudgedNode> Judged;
    Score Result;
};

// Scores against the α-boundary of truth.AlphaRadius (T) and the field's
// border band, or the nodes one hop from T, (T+), testing only the nodes
// that it needs. Throws std::invalid_argument for an α radius the exact
// test cannot take.
ScoredJudgement ScoreAgainstTruth(const StudyNetwork& network, const Judgement& judgement, const TruthSource& truth);

// Scores against flags given for every node: T is the judged nodes flagged
// in `alpha`, T+ adds those flagged in `band`, or without a band those with
// a neighbour in `alpha`. Throws std::invalid_argument when a flag array is
// not one flag a node.
ScoredJudgement ScoreAgainstFlags(const StudyNetwork& network, const Judgement& judgement, const std::vector<bool>& alpha,
                                  const std::optional<std::vector<bool>>& band);
