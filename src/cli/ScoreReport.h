#pragma once

#include "score/JudgedTruth.h"
#include "score/Score.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

// How a scored run was scored, for the reports.
struct ScoreBasis {
    double AlphaRadius = 0.0;
    std::string TruthFile;  // empty: T+ is T and the nodes one hop from it
};

// The "score" object: the basis, the counts, recall, precision and F1 with
// 95 % Wilson intervals (null where a denominator is 0), and the ids of each
// outcome.
nlohmann::ordered_json ScoreJson(const Score& score, std::span<const JudgedNode> judged, const ScoreBasis& basis);

// "Score: recall R (F/T, 95% LOW-HIGH), precision P (...), F1 F; found ...".
std::string ScoreLine(const Score& score);
