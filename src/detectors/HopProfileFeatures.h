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
    // Of S_3, as of S_2; 0 when S_3 is empty or was not searched.
    int Ring3 = 0;
    double Links3 = 0.0;
};

// The third sphere is searched only at a node whose neighbours' mean degree
// is at most this: where two spheres tell least, and where its search costs
// least. A denser node's third-sphere values are 0: searched there too, the
// third sphere lifted a fitted model's F1 by about 0.01 at most, and there
// its search, which grows with the square of the degree, costs most.
inline constexpr double HopProfileThirdSphereMostDensity = 14.0;

// How deep a node's own search goes: to the second sphere (its features
// reach four hops, through the neighbours' spreads), or also through the
// third sphere's components and links, which a neighbour's spread carries
// no farther than four hops either.
enum class HopProfileSpheres { Two = 2, Three = 3 };

// The features a hop-profile model weighs, in the order of a feature row.
// ln1p is ln(1 + x); "mean-" is the mean over v's neighbours (v's own value
// without neighbours), "max-" the largest over v and its neighbours;
// "density" is ln(1 + the mean over v's neighbours of their neighbours' mean degree).
// The third sphere's come last: a search of two spheres leaves them 0.
inline constexpr std::array<std::string_view, 29> HopProfileFeatureNames{
    "degree",         "ball2",       "ball3",          "clustering",    "ring1",
    "ring2",          "links2",      "shared",         "mean-degree",   "max-degree",  "mean-ball2",
    "max-ball2",      "mean-ball3",  "max-ball3",      "mean-clustering", "max-clustering", "mean-ring2",
    "max-ring2",      "mean-links2", "max-links2",     "mean-shared",   "max-shared",  "density",
    "ring3",          "links3",      "mean-ring3",     "max-ring3",     "mean-links3", "max-links3",
};
inline constexpr std::size_t HopProfileFeatureCount = HopProfileFeatureNames.size();
// The features of the third sphere, the row's last ones.
inline constexpr std::size_t HopProfileFirstThirdSphereFeature = 23;
// The feature the density terms multiply by, and the cut moves with.
inline constexpr std::size_t HopProfileDensityFeature = 22;
static_assert(HopProfileFeatureNames[HopProfileDensityFeature] == "density");
static_assert(HopProfileFeatureNames[HopProfileFirstThirdSphereFeature] == "ring3");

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
void VisitHopProfileRows(const DetectorInput& input, std::span<const int> ids, HopProfileSpheres spheres,
                         const HopProfileRowVisit& visit);

// The feature row of each of `ids`, in their order. Counts enter as
// ln(1 + count), ratios and component counts as they are. The same for
// any thread count.
std::vector<HopProfileRow> HopProfileRows(const DetectorInput& input, std::span<const int> ids,
                                          HopProfileSpheres spheres = HopProfileSpheres::Three);
