#pragma once

#include "draw/ScoredPicture.h"
#include "score/BorderScore.h"
#include "score/Outcome.h"

#include <span>
#include <vector>

// The truth picture: every node plain, the α-boundary ringed.
ScoredScene TruthScene(std::vector<NodePosition> nodes, const std::vector<bool>& alphaBoundary,
                       std::vector<CircularHole> holes);

// The scored picture: the judged nodes by outcome, the rest grey, the
// α-boundary ringed.
ScoredScene ScoredSceneOf(std::vector<NodePosition> nodes, std::span<const JudgedNode> judged,
                          const std::vector<bool>& alphaBoundary, std::vector<CircularHole> holes);

// What a scored picture shows of a field's borders, when asked for.
struct BorderPicture {
    std::vector<BorderVerdict> Verdicts;  // by border number, 0 the field's edge
    std::vector<std::vector<int>> Rings;  // by border number: EnclosingRings
};

// Adds the rings that are there, and a mark at each obstacle's reference
// point: enclosed, else found, else unseen or missed. The field's edge has
// its ring but no mark.
void AddBorders(ScoredScene& scene, const BorderPicture& borders);
