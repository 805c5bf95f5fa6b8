#pragma once

#include "detectors/HopProfileTree.h"
#include "sweep/SweepStop.h"

#include <cstdint>
#include <span>
#include <vector>

// How the trees that boost a logistic model are grown.
struct TreeBoosting {
    // How many trees; 0: none, the model stays linear.
    int Trees = 0;
    // Levels of splits a tree at most: up to 2^Depth leaves.
    int Depth = 4;
    // Each tree's leaves are shrunk by this: small steps generalise better.
    double LearningRate = 0.1;
    // The ridge penalty on a leaf's value; also keeps a leaf of few nodes near 0.
    double LeafRidge = 1.0;
    // A split must leave each side this much curvature (Σ p(1 − p)): some dozens of nodes near the cut.
    double LeastLeafWeight = 5.0;
    // The thresholds a feature is split at: its quantiles over the rows, at most so many.
    int Bins = 64;
};

// The rows the trees are grown on, the target each is fitted to, and the logits they start from.
struct BoostingRows {
    std::vector<HopProfileRow> Rows;
    std::vector<double> Targets;  // from 0 to 1: 1 on the α-boundary (T)
    std::vector<double> Logits;
};

// Throws std::invalid_argument for a setting out of range, naming it.
void CheckTreeBoosting(const TreeBoosting& boosting);

// Grows the trees by Newton boosting of the logistic loss: each tree fits the
// gradient and curvature of the loss at the logits so far, split by split
// (of a leaf's nodes, the split of the highest gain, over every feature's
// quantile thresholds; of equal gains, the first feature, then the lowest
// threshold), and its leaves are added to the logits. The same rows give
// the same trees, bit for bit, whatever `threads` (0: as many as the
// machine has). `rows.Logits` ends as the boosted logits. Throws
// SweepStopped between trees when `stop` is requested.
std::vector<HopProfileTree> BoostTrees(BoostingRows& rows, const TreeBoosting& boosting, int threads,
                                       const SweepStop* stop = nullptr);
