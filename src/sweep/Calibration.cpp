#include "sweep/Calibration.h"

#include "network/NeighbourLists.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr int MostAttempts = 40;

GeneratedNetwork GenerateSquare(int side, std::uint64_t seed, int nodes, int holes)
{
    GenerateOptions options;
    options.Nodes = nodes;
    options.Width = side;
    options.Height = side;
    options.Holes = holes;
    options.Seed = seed;
    return GenerateNetworkWithHoles(options);
}

// Degree ∝ density ∝ 1 / side², away from the borders.
int CorrectedSide(int side, double measured, double target)
{
    const double next = side * std::sqrt(measured / target);
    int corrected = static_cast<int>(std::lround(next));
    if (corrected == side)  // too close to move by rounding: move one pixel the right way
        corrected += measured > target ? 1 : -1;
    return std::max(corrected, 1);
}

}  // namespace

double MeasuredDegree(std::span<const NodePosition> nodes, double range)
{
    if (nodes.empty())
        return 0.0;
    const NeighbourSearch search(nodes, range);
    return static_cast<double>(search.CountLinks().back()) / static_cast<double>(nodes.size());
}

CalibratedNetwork CalibrateNetwork(double target, std::uint64_t seed, int nodes, int holes, double range)
{
    if (!(target > 0) || nodes < 2)
        throw std::runtime_error("a degree of " + std::to_string(target) + " cannot be reached with " +
                                 std::to_string(nodes) + " nodes");
    // N π r² / side² neighbours on average, away from the borders and holes.
    int side = std::max(1, static_cast<int>(std::lround(std::sqrt(nodes * std::numbers::pi * range * range / target))));
    for (int attempt = 1; attempt <= MostAttempts; ++attempt) {
        GeneratedNetwork network = GenerateSquare(side, seed, nodes, holes);
        const double degree = MeasuredDegree(network.Nodes, range);
        if (std::fabs(degree - target) <= CalibrationTolerance * target) {
            FieldTruth truth{side, side, range, network.Holes, seed};
            return {std::move(network), std::move(truth), degree, attempt};
        }
        side = CorrectedSide(side, degree, target);
    }
    throw std::runtime_error("no field side gives an average degree within 2% of " + std::to_string(target) + " for seed " +
                             std::to_string(seed) + " in " + std::to_string(MostAttempts) + " attempts");
}
