#include "sweep/Calibration.h"

#include "network/NeighbourLists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr int MostAttempts = 40;
// A node file holds 32-bit positions.
constexpr double LargestSide = 2147483647.0;
// One correction moves the side by at most this factor either way: a
// network without a single link says only that the side is too large.
constexpr double LargestStep = 2.0;

std::string Shortest(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The side where N nodes have `target` neighbours on average, away from the borders: N π r² / side².
double SideFor(double target, int nodes, double range)
{
    return std::sqrt(static_cast<double>(nodes) * std::numbers::pi * range * range / target);
}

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
    const double step = std::clamp(std::sqrt(measured / target), 1.0 / LargestStep, LargestStep);
    const double next = std::min(side * step, LargestSide);
    int corrected = static_cast<int>(std::lround(next));
    if (corrected == side)  // too close to move by rounding: move one pixel the right way
        corrected += measured > target ? 1 : -1;
    return std::max(corrected, 1);
}

}  // namespace

double MeasuredDegree(std::span<const NodePosition> nodes, double range, const LinkModel& links)
{
    if (nodes.empty())
        return 0.0;
    const NeighbourSearch search(nodes, range, links);
    return static_cast<double>(search.CountLinks().back()) / static_cast<double>(nodes.size());
}

std::optional<std::string> WhyUnreachable(double target, int nodes, double range)
{
    const std::string degree = "a degree of " + Shortest(target);
    if (!(target > 0) || !std::isfinite(target))
        return degree + " cannot be reached: it must be a positive number";
    if (nodes < 2)
        return degree + " cannot be reached with " + std::to_string(nodes) + " node: it has no other to link to";
    // Every node in range of every other gives N - 1, the most there is.
    if (target > (nodes - 1) * (1 + CalibrationTolerance))
        return degree + " cannot be reached with " + std::to_string(nodes) + " nodes: each has at most " +
               std::to_string(nodes - 1) + " neighbours";
    // The measured degree is 2 L / N for L links: some L >= 1 must land within the tolerance.
    const double half = static_cast<double>(nodes) / 2.0;
    const double fewest = std::ceil(target * (1 - CalibrationTolerance) * half);
    if (std::max(fewest, 1.0) > std::floor(target * (1 + CalibrationTolerance) * half))
        return degree + " cannot be measured with " + std::to_string(nodes) + " nodes: their average degree moves in steps of 2/" +
               std::to_string(nodes) + ", and none lies within 2% of it";
    if (!(SideFor(target, nodes, range) <= LargestSide))
        return degree + " needs a field side of about " + Shortest(SideFor(target, nodes, range)) +
               " pixels, more than the 2147483647 a node file can hold";
    return std::nullopt;
}

CalibratedNetwork CalibrateNetwork(double target, std::uint64_t seed, int nodes, int holes, double range,
                                   const LinkModel& links)
{
    if (const std::optional<std::string> why = WhyUnreachable(target, nodes, range))
        throw std::runtime_error(*why);
    // Checked above: the side fits an int.
    int side = std::max(1, static_cast<int>(std::lround(SideFor(target, nodes, range))));
    for (int attempt = 1; attempt <= MostAttempts; ++attempt) {
        GeneratedNetwork network = GenerateSquare(side, seed, nodes, holes);
        const double degree = MeasuredDegree(network.Nodes, range, links);
        if (std::fabs(degree - target) <= CalibrationTolerance * target) {
            FieldTruth truth{side, side, range, network.Holes, seed, {}};
            return {std::move(network), std::move(truth), degree, attempt, links};
        }
        side = CorrectedSide(side, degree, target);
    }
    throw std::runtime_error("no field side gives an average degree within 2% of " + std::to_string(target) + " for seed " +
                             std::to_string(seed) + " in " + std::to_string(MostAttempts) + " attempts");
}
