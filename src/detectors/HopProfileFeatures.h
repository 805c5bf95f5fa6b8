#pragma once

#include "detectors/Detector.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// What a node's hop-count neighbourhood looks like, from its links alone.
// S_k(v) is the set of nodes exactly k hops from v.
struct HopProfile {
    int Degree = 0;  // |S_1|
    int Ball2 = 0;   // |S_1| + |S_2|: the other nodes within two hops
    int Ball3 = 0;   // within three hops
    // Links among the neighbours over the pairs of them; 1 with fewer than two neighbours.
    double Clustering = 1.0;
    int Ring1 = 0;  // connected components of the graph S_1 induces; 0 without neighbours
    int Ring2 = 0;  // connected components of the graph S_2 induces; 0 when S_2 is empty
    // Links among S_2 over |S_2|; 0 when S_2 is empty.
    double Links2 = 0.0;
    // The fewest neighbours v shares with one of its neighbours, over its degree; 1 without neighbours.
    double Shared = 1.0;
};

// The features a hop-profile model weighs, in the order of a feature row.
// ln1p is ln(1 + x); "mean-" is the mean over v's neighbours (v's own value
// without neighbours), "max-" the largest over v and its neighbours;
// "density" is ln(1 + the mean over v's neighbours of their neighbours' mean degree).
inline constexpr std::array<std::string_view, 23> HopProfileFeatureNames{
    "degree",         "ball2",       "ball3",          "clustering",    "ring1",
    "ring2",          "links2",      "shared",         "mean-degree",   "max-degree",  "mean-ball2",
    "max-ball2",      "mean-ball3",  "max-ball3",      "mean-clustering", "max-clustering", "mean-ring2",
    "max-ring2",      "mean-links2", "max-links2",     "mean-shared",   "max-shared",  "density",
};
inline constexpr std::size_t HopProfileFeatureCount = HopProfileFeatureNames.size();

// How many hops a node's features reach: they depend only on the nodes
// within this many hops and the links among them.
inline constexpr int HopProfileHops = 4;

using HopProfileRow = std::array<double, HopProfileFeatureCount>;

// Called with each judged node's place among the ids and its row, from
// several threads at once, each place once.
using HopProfileRowVisit = std::function<void(std::size_t index, const HopProfileRow& row)>;

// Makes the row of each of `ids` and hands it to `visit`, without keeping
// them all. Throws WorkStopped when input.Stop is requested, some rows
// then never visited.
void VisitHopProfileRows(const DetectorInput& input, std::span<const int> ids, const HopProfileRowVisit& visit);

// The feature row of each of `ids`, in their order. Counts enter as
// ln(1 + count), ratios and component counts as they are. The same for
// any thread count.
std::vector<HopProfileRow> HopProfileRows(const DetectorInput& input, std::span<const int> ids);
