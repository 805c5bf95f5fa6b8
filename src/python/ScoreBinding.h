#pragma once

#include "score/BorderScore.h"
#include "study/JudgementScore.h"
#include "study/StudyNetwork.h"
#include "truth/FieldTruth.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The score by border, with the nearest border of each judged node (in the
// judged order) it was worked out over: the scored picture's rings are found
// over the same nearest borders, which are the costly step.
struct ScoredBorders {
    BorderScore Score;
    std::vector<int> Nearest;
};

// A score as Python holds it: with the network and what its truth was
// made of, for the report's keys and for a scored picture.
struct NetworkScore {
    std::shared_ptr<StudyNetwork> Network;
    ScoredJudgement Scored;
    double AlphaRadius = 0.0;
    bool BorderBand = false;  // T+ from a band; otherwise one hop from T
    // Every node's α-boundary flag, when the score was given or made them.
    std::optional<std::vector<bool>> Alpha;
    std::optional<FieldTruth> Field;
    // The detector that judged, for the scored picture's legend; empty for the Run, which the command names not.
    std::string Detector;
    // The score by border, worked out when first asked for.
    std::shared_ptr<const ScoredBorders> Borders;
};

// The score by border of a score with a field, worked out (without the
// GIL) on the first call; null for a score without a field.
std::shared_ptr<const ScoredBorders> BordersOf(NetworkScore& score);

// tarvolen.Score and tarvolen.score.
void BindScore(pybind11::module_& module);
