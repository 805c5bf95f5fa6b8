/*
 * Finds a network whose measured average degree lies within the tolerance of a target. Each search
 * starts from an estimate by density, generates a network, measures it and corrects one quantity
 * in proportion to the miss, until it fits or the attempts run out. A plain square and a built-in
 * scene change the side of the field; a fixed scene keeps its size and changes the node count, or
 * the spacing when its nodes stand on a grid. The result carries the network together with the
 * truth, degree and link model that go with it. Targets known to be out of reach are refused
 * before anything is generated.
 */
#include "sweep/Calibration.h"

#include "generate/SceneGenerator.h"
#include "network/NeighbourLists.h"
#include "scene/BuiltInScenes.h"
#include "scene/SceneRoom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

// Shared by all three searches; each attempt generates and measures a whole network, so this also
// bounds the time spent on a target that never fits.
constexpr int MostAttempts = 40;
// A node file holds 32-bit positions.
constexpr double LargestSide = 2147483647.0;
// One correction moves the side by at most this factor either way: a
// network without a single link says only that the side is too large.
constexpr double LargestStep = 2.0;

std::string Shortest(double value)
{
    // to_chars gives the shortest text that reads back as the same value, so 0.1 prints as "0.1"
    // and not "0.100000".
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The side where N nodes have `target` neighbours on average, away from the borders: N π r² / side².
double SideFor(double target, int nodes, double range)
{
    // For 1000 nodes, range 100 and a target of 10 this is the square root of 3141592.65, a side
    // of about 1772. Nodes near a border have fewer neighbours, so the result is only a starting
    // point.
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
    // A degree of 12 against a target of 10 gives a factor of 1.095, so a side of 1000 becomes
    // 1095. A measured degree of 0 would give a side of 0, and the clamp makes it half the side
    // instead.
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
    // The last count is taken as the total of neighbours over all nodes, in which a link counts
    // once for each end: a total of 20 over 5 nodes is a degree of 4.
    return static_cast<double>(search.CountLinks().back()) / static_cast<double>(nodes.size());
}

std::optional<std::string> WhyUnreachable(double target, int nodes, double range)
{
    const std::string degree = "a degree of " + Shortest(target);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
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
    // With 10 nodes the degree moves in steps of 0.2. A target of 2.5 allows 12.25 to 12.75 links,
    // so the fewest is 13 and the most is 12: no whole number of links fits, and the target is
    // refused.
    const double fewest = std::ceil(target * (1 - CalibrationTolerance) * half);
    if (std::max(fewest, 1.0) > std::floor(target * (1 + CalibrationTolerance) * half))
        return degree + " cannot be measured with " + std::to_string(nodes) + " nodes: their average degree moves in steps of 2/" +
               std::to_string(nodes) + ", and none lies within 2% of it";
    // Callers turn this side into an int, so the bound has to be tested here first.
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
        // The seed is the same at each attempt, so the side is the only input that changes.
        GeneratedNetwork network = GenerateSquare(side, seed, nodes, holes);
        const double degree = MeasuredDegree(network.Nodes, range, links);
        if (std::fabs(degree - target) <= CalibrationTolerance * target) {
            // Takes the holes from the network, so it has to be made before the network is moved
            // into the result.
            FieldTruth truth{side, side, range, network.Holes, seed, {}};
            return {std::move(network), std::move(truth), degree, attempt, links};
        }
        side = CorrectedSide(side, degree, target);
    }
    throw std::runtime_error("no field side gives an average degree within 2% of " + std::to_string(target) + " for seed " +
                             std::to_string(seed) + " in " + std::to_string(MostAttempts) + " attempts");
}

namespace {

// The most nodes a fixed scene's calibration may choose: beyond, a target
// is out of reach for the field rather than worth the memory.
constexpr double MostSceneNodes = 50000000.0;

LinkModel WithRegions(LinkModel links, const Scene& scene)
{
    // Works on its own copy of the links; the scene's regions replace whatever regions the
    // caller's model held.
    links.RangeRegions = scene.RangeRegions;
    return links;
}

bool Close(double degree, double target) { return std::fabs(degree - target) <= CalibrationTolerance * target; }

CalibratedNetwork Calibrated(GeneratedNetwork network, const Scene& scene, double range, std::uint64_t seed,
                             double degree, int attempt, LinkModel links)
{
    // The hole list stays empty: the whole scene goes into the truth as its geometry, as it was
    // when the network was accepted.
    FieldTruth truth{scene.Width, scene.Height, range, {}, seed, scene};
    return {std::move(network), std::move(truth), degree, attempt, std::move(links)};
}

[[noreturn]] void NoCalibration(const std::string& what, double target, std::uint64_t seed)
{
    throw std::runtime_error("no " + what + " gives an average degree within 2% of " + Shortest(target) + " for seed " +
                             std::to_string(seed) + " in " + std::to_string(MostAttempts) + " attempts");
}

// The share of the field a scene leaves its nodes, looked at on a lattice.
double RoomShare(const Scene& scene)
{
    // Looks at the centres of 64 by 64 cells, 4096 points in all. An obstacle that covers no
    // centre goes unnoticed, which is acceptable for a first guess that later attempts correct.
    constexpr int Steps = 64;
    const SceneRoom room(scene);
    int allowed = 0;
    for (int j = 0; j < Steps; ++j)
        for (int i = 0; i < Steps; ++i)
            allowed += room.Allows({static_cast<int>((i + 0.5) * scene.Width / Steps),
                                    static_cast<int>((j + 0.5) * scene.Height / Steps)})
                           ? 1
                           : 0;
    // At least one point counts as allowed, since the caller divides by the root of this share.
    return std::max(allowed, 1) / double(Steps * Steps);
}

// The side the target needs in the room the scene leaves: the obstacles
// take their share of the area, so the nodes stand closer together.
int StartingSide(double target, int nodes, double range, const std::string& name)
{
    const double open = SideFor(target, nodes, range);
    const int first = std::max(1, static_cast<int>(std::lround(open)));
    // The scene is built once at the open side just to learn its share. If a quarter of the field
    // is allowed, the side doubles, which leaves the nodes the same area as an open field.
    const double share = RoomShare(BuiltInScene(name, SceneSize{first, first, range, nodes}));
    return std::max(1, static_cast<int>(std::lround(std::min(open / std::sqrt(share), LargestSide))));
}

CalibratedNetwork CalibrateBuiltInScene(double target, std::uint64_t seed, int nodes, double range,
                                        const LinkModel& links, const std::string& name)
{
    if (const std::optional<std::string> why = WhyUnreachable(target, nodes, range))
        throw std::runtime_error(*why);
    int side = StartingSide(target, nodes, range, name);
    for (int attempt = 1; attempt <= MostAttempts; ++attempt) {
        // The scene is laid out for the side, so it is built again at each attempt, and the link
        // model must take its range regions from that same scene.
        const Scene scene = BuiltInScene(name, SceneSize{side, side, range, nodes});
        const LinkModel measured = WithRegions(links, scene);
        GeneratedNetwork network = GenerateInScene(scene, nodes, seed);
        const double degree = MeasuredDegree(network.Nodes, range, measured);
        if (Close(degree, target))
            return Calibrated(std::move(network), scene, range, seed, degree, attempt, measured);
        side = CorrectedSide(side, degree, target);
    }
    NoCalibration("field side of the scene " + name, target, seed);
}

// Degree ∝ density ∝ nodes: a node count, or 1 / spacing², moved the same way as the side.
double CorrectionStep(double measured, double target)
{
    // A degree of 8 against a target of 10 gives 1.25. With no links there is no ratio to form, so
    // the largest step is taken.
    return std::clamp(measured > 0 ? target / measured : LargestStep, 1.0 / LargestStep, LargestStep);
}

int CorrectedNodes(int nodes, double measured, double target)
{
    // Capped before the cast to int. 400 nodes with a degree of 8 and a target of 10 become 500.
    const double next = std::min(std::round(nodes * CorrectionStep(measured, target)), MostSceneNodes);
    int corrected = static_cast<int>(next);
    // Rounding can leave a small count where it was, which would repeat the same network until the
    // attempts run out, so the count moves by one node.
    if (corrected == nodes)
        corrected += measured > target ? -1 : 1;
    return std::max(corrected, 2);
}

int StartingNodes(double target, const Scene& scene, double range)
{
    const double area = static_cast<double>(scene.Width) * scene.Height;
    // The density formula solved for the count: a field of 1000 by 1000 with range 50 and a target
    // of 10 starts at 1273 nodes. At least 2 are used, as a lone node has no neighbour.
    return static_cast<int>(std::clamp(std::round(target * area / (std::numbers::pi * range * range)), 2.0, MostSceneNodes));
}

CalibratedNetwork CalibrateFixedScene(double target, std::uint64_t seed, double range, const LinkModel& links,
                                      Scene scene)
{
    // Only the target itself is tested: the node count is found by the search, so the limits that
    // depend on a given count do not apply.
    if (!(target > 0) || !std::isfinite(target))
        throw std::runtime_error("a degree of " + Shortest(target) + " cannot be reached: it must be a positive number");
    // Made once, before the loop, because the corrections change the spacing or the count and
    // leave the range regions alone.
    const LinkModel measured = WithRegions(links, scene);
    const bool grid = scene.Placement.Rule == Deployment::Kind::Grid;
    int nodes = StartingNodes(target, scene, range);
    for (int attempt = 1; attempt <= MostAttempts; ++attempt) {
        GeneratedNetwork network = GenerateInScene(scene, nodes, seed);
        const double degree = network.Nodes.size() < 2 ? 0.0 : MeasuredDegree(network.Nodes, range, measured);
        if (Close(degree, target))
            return Calibrated(std::move(network), scene, range, seed, degree, attempt, measured);
        // Degree goes with 1 / spacing², hence the root: a step of 1.25 takes a spacing of 20 to
        // about 17.9. The scene is this function's own copy, so the caller's spacing is untouched
        // and the truth records the one that fitted.
        if (grid)
            scene.Placement.Spacing /= std::sqrt(CorrectionStep(degree, target));
        else
            nodes = CorrectedNodes(nodes, degree, target);
    }
    NoCalibration(grid ? "grid spacing of the scene" : "node count in the scene", target, seed);
}

}  // namespace

CalibratedNetwork CalibrateInScene(double target, std::uint64_t seed, int nodes, int holes, double range,
                                   const LinkModel& links, const SweepScene& scene)
{
    // A scene's name takes precedence over a fixed scene. Holes matter only for the plain square,
    // and a fixed scene ignores the node count as well.
    if (!scene.Name.empty())
        return CalibrateBuiltInScene(target, seed, nodes, range, links, scene.Name);
    if (scene.Fixed)
        return CalibrateFixedScene(target, seed, range, links, *scene.Fixed);
    return CalibrateNetwork(target, seed, nodes, holes, range, links);
}

CalibratedNetwork CalibratePlanNetwork(const SweepPlan& plan, double target, std::uint64_t seed)
{
    // Target and seed come from the grid's current cell; all else is the same for the whole plan.
    // A target that cannot be met throws std::runtime_error.
    return CalibrateInScene(target, seed, plan.Nodes, plan.Holes, plan.Range, plan.Links, plan.Field);
}
