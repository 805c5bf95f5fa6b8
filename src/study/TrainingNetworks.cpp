/*
 * Builds the labelled networks a model is fitted on. The plan is spread into a grid of degree and
 * seed pairs, and each network is made from its own pair without regard to the others. It is
 * calibrated to its degree, opened from the resulting positions, and turned into one feature row
 * per node. The two label vectors are filled in the same node order, so one index reads a node's
 * row and both its labels.
 */
#include "study/TrainingNetworks.h"

#include "study/DetectorJudgement.h"
#include "study/NetworkTruth.h"
#include "study/StudyNetwork.h"
#include "sweep/Calibration.h"
#include "sweep/GridRun.h"

#include <numeric>
#include <span>

namespace {

std::vector<char> Chars(const std::vector<bool>& flags) { return {flags.begin(), flags.end()}; }

struct GridPoint {
    double Degree = 0.0;
    std::uint64_t Seed = 0;
};

// Degree-major, then seed: the sweep's grid order.
std::vector<GridPoint> GridOf(const SweepPlan& plan, std::uint64_t firstSeed)
{
    std::vector<GridPoint> grid;
    // Degrees 6 and 10 with two seeds from 5 give (6, 5), (6, 6), (10, 5), (10, 6): every degree
    // gets the same seeds.
    for (const double degree : plan.Degrees)
        for (int k = 0; k < plan.Seeds; ++k)
            grid.push_back({degree, firstSeed + static_cast<std::uint64_t>(k)});
    return grid;
}

}  // namespace

TrainingNetwork MakeTrainingNetwork(const SweepPlan& plan, double targetDegree, std::uint64_t seed,
                                    HopProfileSpheres spheres)
{
    const CalibratedNetwork calibrated = CalibratePlanNetwork(plan, targetDegree, seed);
    NetworkOptions options;
    options.Range = plan.Range;
    // The links the degree was measured with, not the plan's own: a scene can add range regions to
    // them.
    options.Links = calibrated.Links;
    const StudyNetwork network = StudyNetwork::FromPositions(calibrated.Network.Nodes, options, "training network");
    // Spans own nothing, so the network has to outlive the making of the rows.
    const std::vector<std::span<const int>> lists = DetectorListsOf(network);
    DetectorInput input;
    input.Neighbours = lists;
    // Ids 0 to N - 1 ask for a row of every node, in node order.
    std::vector<int> ids(static_cast<std::size_t>(network.Nodes()));
    std::iota(ids.begin(), ids.end(), 0);

    TrainingNetwork training;
    training.TargetDegree = targetDegree;
    training.Seed = seed;
    training.Rows = HopProfileRows(input, ids, spheres);
    training.InTruth = Chars(AlphaBoundaryFlags(network, plan.Range));
    const std::vector<bool> band = BorderBandFlags(calibrated.Truth, network);
    training.InTruthPlus.resize(band.size());
    // The condition groups as (T or band), so a node of T is in T+ even outside the band.
    for (std::size_t i = 0; i < band.size(); ++i)
        training.InTruthPlus[i] = training.InTruth[i] != 0 || band[i] ? 1 : 0;
    return training;
}

std::vector<TrainingNetwork> MakeTrainingNetworks(const SweepPlan& plan, std::uint64_t firstSeed, int threads,
                                                  HopProfileSpheres spheres, const TrainingProgress& progress,
                                                  const SweepStop* stop)
{
    const std::vector<GridPoint> grid = GridOf(plan, firstSeed);
    std::size_t done = 0;
    return RunGridInOrder<TrainingNetwork>(
        grid.size(), GridRunOptions{threads, stop},
        [&](std::size_t k) { return MakeTrainingNetwork(plan, grid[k].Degree, grid[k].Seed, spheres); },
        [&](std::size_t, const TrainingNetwork&) {
            // Counts networks finished; the callback's index, which says which one, is ignored.
            ++done;
            if (progress)
                progress(done, grid.size());
        });
}
