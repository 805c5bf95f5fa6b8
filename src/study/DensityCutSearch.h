#pragma once

#include "sweep/SweepStop.h"

#include <cstddef>
#include <span>
#include <vector>

// What the cut of a score is chosen on: every node of the networks, one
// network after another, with its logit, its density and its truth.
struct CutNodes {
    std::vector<double> Logits;
    std::vector<double> Densities;
    std::vector<char> InTruth;      // T
    std::vector<char> InTruthPlus;  // T+
    // Where each network's nodes begin, and one past the last: networks + 1 offsets.
    std::vector<std::size_t> Starts{0};
};

// The F1 of one network's judgement as the score counts it: recall on T,
// precision on T+; 0 when nothing is flagged or nothing of T is found.
double NetworkF1(std::size_t flagged, std::size_t found, std::size_t accepted, std::size_t truth);

// A node is flagged when its logit is above Cut + DensityCut · density.
struct DensityCut {
    double Cut = 0.0;
    double DensityCut = 0.0;
    double MeanF1 = 0.0;  // over the networks with a node on T
};

// The density cuts tried: -4 to 4 logits a unit of density, by 0.1.
std::vector<double> DensityCutGrid();

// The mean F1 over the networks with a node on T of the nodes flagged at the cut.
double MeanF1At(const CutNodes& nodes, double cut, double densityCut);

// For each density cut of `grid`, the cut of the highest mean F1: every
// distinct value of logit − densityCut · density is a place the flags
// change, and the cut is put halfway between it and the next lower one
// (below the lowest by 1). Of equal means, the density cut earlier in the grid
// wins, then the smaller cut. The same whatever `threads` (0: as many as the
// machine has). Throws std::invalid_argument when no network has a node on
// T, and SweepStopped once `stop` is requested: the density cuts not yet
// begun are skipped.
DensityCut BestDensityCut(const CutNodes& nodes, std::span<const double> grid, int threads,
                          const SweepStop* stop = nullptr);
