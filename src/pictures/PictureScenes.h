#pragma once

#include "draw/ScoredPicture.h"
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
