#pragma once

#include "detectors/HopProfileFeatures.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepStop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// One network a model is fitted on: every node's hop-profile row and its
// truth, in node order.
struct TrainingNetwork {
    double TargetDegree = 0.0;
    std::uint64_t Seed = 0;
    std::vector<HopProfileRow> Rows;
    std::vector<char> InTruth;      // T: on the α-boundary at the plan's range
    std::vector<char> InTruthPlus;  // T+: T or the field's border band
};

// The network of one target degree and seed, calibrated as the sweep's
// are, opened under the plan's link model, every node's row made from its
// links alone and labelled against the exact truth of its field.
// `spheres`: how deep each row is searched.
TrainingNetwork MakeTrainingNetwork(const SweepPlan& plan, double targetDegree, std::uint64_t seed,
                                    HopProfileSpheres spheres = HopProfileSpheres::Three);

// Told after each network is made, with how many of all are done.
using TrainingProgress = std::function<void(std::size_t done, std::size_t total)>;

// The networks of every target degree (in the plan's order) and of the
// seeds firstSeed .. firstSeed + plan.Seeds - 1, in that grid order,
// `threads` made at once (0: as many as the machine has); each is the same
// whatever the thread count. Once `stop` is requested no network starts,
// the ones being made finish, and SweepStopped is thrown; the failure of
// the earliest network in grid order is thrown otherwise.
std::vector<TrainingNetwork> MakeTrainingNetworks(const SweepPlan& plan, std::uint64_t firstSeed, int threads,
                                                  HopProfileSpheres spheres = HopProfileSpheres::Three,
                                                  const TrainingProgress& progress = {},
                                                  const SweepStop* stop = nullptr);
