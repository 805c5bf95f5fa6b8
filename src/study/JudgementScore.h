#pragma once

#include "score/BorderScore.h"
#include "score/JudgedTruth.h"
#include "score/Outcome.h"
#include "score/Score.h"
#include "study/Judgement.h"
#include "study/StudyNetwork.h"

#include <optional>
#include <span>
#include <vector>

// A judgement scored: its judged nodes labelled by the truth, in the order
// judged, and the counts and ratios they make; by border when asked.
struct ScoredJudgement {
    std::vector<JudgedNode> Judged;
    Score Result;
    std::optional<BorderScore> Borders;
};

// Whether a score also tells how each border of the field fared.
enum class ByBorder { No, Yes };

// Scores against the α-boundary of truth.AlphaRadius (T) and the field's
// border band, or the nodes one hop from T, (T+), testing only the nodes
// that it needs. Throws std::invalid_argument for an α radius the exact
// test cannot take. By border it needs the truth's field, and throws
// std::invalid_argument without one.
ScoredJudgement ScoreAgainstTruth(const StudyNetwork& network, const Judgement& judgement, const TruthSource& truth,
                                  ByBorder byBorder = ByBorder::No);

// How each border of the field fared in the judged nodes, labelled (as
// ScoreAgainstTruth or ScoreAgainstFlags gives them, with a border band),
// and the flags no border explains.
BorderScore ScoreByBorder(const StudyNetwork& network, std::span<const JudgedNode> judged, const FieldTruth& field);

// Scores against flags given for every node: T is the judged nodes flagged
// in `alpha`, T+ adds those flagged in `band`, or without a band those with
// a neighbour in `alpha`. Throws std::invalid_argument when a flag array is
// not one flag a node.
ScoredJudgement ScoreAgainstFlags(const StudyNetwork& network, const Judgement& judgement, const std::vector<bool>& alpha,
                                  const std::optional<std::vector<bool>>& band);
