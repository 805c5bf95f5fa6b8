/*
 * Places nodes by drawing positions and keeping those that SceneRoom allows. GenerateInScene
 * checks the field and the deployment, then makes one generator and one SceneRoom and hands both
 * to the function of the chosen rule. Every draw advances that one generator, so the number and
 * order of draws decide what a seed yields: adding, dropping or swapping one shifts the positions
 * that follow. ClusterCentres repeats the same checks and first draws to arrive at the same
 * centres. Bad parameters and scenes without room end in a GenerateError.
 */
#include "generate/SceneGenerator.h"

#include "generate/GaussianPair.h"
#include "generate/GenerateError.h"
#include "generate/UniformBelow.h"
#include "generate/UniformUnit.h"
#include "generate/Xoshiro256StarStar.h"
#include "scene/SceneRoom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Wider than int, so that LatticeCount can return one more than this as its sign for "too many".
constexpr long long MostLatticePoints = INT_MAX;

std::string FieldText(const Scene& scene)
{
    return std::to_string(scene.Width) + "x" + std::to_string(scene.Height);
}

std::string RoomText(const Scene& scene)
{
    return "the " + FieldText(scene) + " scene with " + std::to_string(scene.Obstacles.size()) + " obstacles" +
           (scene.Outline.empty() ? std::string() : ", an outline") + (scene.Mask ? ", a mask" : "");
}

std::string NumberText(double value)
{
    // 2.500000 becomes "2.5", and 3.000000 first "3." and then "3". Infinities and NaN print
    // without a point and pass unchanged.
    std::string text = std::to_string(value);
    // std::to_string's six decimals, less the zeros that say nothing.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

void CheckField(const Scene& scene, int nodes)
{
    if (nodes < 0)
        throw GenerateError("the node count " + std::to_string(nodes) + " is negative");
    if (scene.Width < 1 || scene.Height < 1)
        throw GenerateError("the scene's field " + FieldText(scene) +
                            " is empty; width and height must be at least 1");
}

void CheckDeployment(const Deployment& deployment, int nodes)
{
    switch (deployment.Rule) {
    case Deployment::Kind::Uniform:
        return;
    case Deployment::Kind::Grid:
        if (!std::isfinite(deployment.Spacing) || deployment.Spacing <= 0.0)
            throw GenerateError("the grid's spacing " + NumberText(deployment.Spacing) + " is not a positive number");
        // Negating the accepted range refuses NaN as well, since every comparison with NaN is
        // false.
        if (!(deployment.Jitter >= 0.0 && deployment.Jitter <= 1.0))
            throw GenerateError("the grid's jitter " + NumberText(deployment.Jitter) + " is not between 0 and 1");
        return;
    case Deployment::Kind::Clusters:
        if (deployment.Clusters < 1)
            throw GenerateError("the cluster count " + std::to_string(deployment.Clusters) + " is not positive");
        // A count of 0 skips this comparison, which lets ClusterCentres check a deployment without
        // knowing how many nodes will follow.
        if (nodes > 0 && deployment.Clusters > nodes)
            throw GenerateError("the " + std::to_string(deployment.Clusters) + " clusters are more than the " +
                                std::to_string(nodes) + " nodes");
        if (!std::isfinite(deployment.Sigma) || deployment.Sigma < 0.0)
            throw GenerateError("the clusters' sigma " + NumberText(deployment.Sigma) +
                                " is not a number of pixels at least 0");
        return;
    case Deployment::Kind::Gradient:
        if (!std::isfinite(deployment.Ratio) || deployment.Ratio <= 0.0)
            throw GenerateError("the gradient's ratio " + NumberText(deployment.Ratio) + " is not a positive number");
        return;
    }
}

// The bound must be at least 1. CheckField ensures that for the width and height and
// CheckDeployment for the cluster count, so both must run before any draw.
int DrawBelow(Xoshiro256StarStar& random, int bound)
{
    return static_cast<int>(UniformBelow(random, static_cast<std::uint32_t>(bound)));
}

NodePosition DrawPixel(Xoshiro256StarStar& random, const Scene& scene)
{
    // X before Y, as the plain generator: the order is part of what a seed means.
    const int x = DrawBelow(random, scene.Width);
    const int y = DrawBelow(random, scene.Height);
    return {x, y};
}

// Being noreturn, it lets the placing functions end on this call without returning a position.
[[noreturn]] void ThrowNoRoom(const Scene& scene, const std::string& what)
{
    throw GenerateError(RoomText(scene) + " leaves no room: no free position for " + what + " in " +
                        std::to_string(PlacementAttempts) + " attempts");
}

// Serves nodes and cluster centres alike; `what` only names the thing in the error message.
NodePosition PlaceUniformly(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room,
                            const std::string& what)
{
    for (int attempt = 0; attempt < PlacementAttempts; ++attempt) {
        const NodePosition position = DrawPixel(random, scene);
        if (room.Allows(position))
            return position;
    }
    ThrowNoRoom(scene, what);
}

// The pixel nearest a coordinate, half up; false when it lies outside [0, extent).
bool RoundToPixel(double coordinate, int extent, int& pixel)
{
    const double rounded = std::floor(coordinate + 0.5);
    // Tested while still a double, because converting a value that int cannot hold is undefined;
    // the negated form also refuses NaN. With an extent of 10, 9.4 gives pixel 9, 9.5 rounds to 10
    // and is refused, and -0.5 still gives pixel 0.
    if (!(rounded >= 0.0 && rounded < static_cast<double>(extent)))
        return false;
    pixel = static_cast<int>(rounded);
    return true;
}

// Nodes are not compared with one another, so two of them may share a pixel.
std::vector<NodePosition> DeployUniformly(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room,
                                          int nodes)
{
    std::vector<NodePosition> placed;
    placed.reserve(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i)
        placed.push_back(PlaceUniformly(random, scene, room, "node " + std::to_string(i)));
    return placed;
}

// The half step keeps the first point off the edge: a spacing of 10 gives 5, 15, 25 and so on.
double LatticeCoordinate(long long index, double spacing) { return (static_cast<double>(index) + 0.5) * spacing; }

// How many lattice coordinates lie below extent, or MostLatticePoints + 1 when more.
long long LatticeCount(double spacing, int extent)
{
    const double estimate = std::floor(static_cast<double>(extent) / spacing + 0.5);
    // A tiny spacing can make the quotient huge or infinite, so it is caught here, before the
    // conversion to an integer.
    if (!(estimate <= static_cast<double>(MostLatticePoints)))
        return MostLatticePoints + 1;
    auto count = static_cast<long long>(estimate);
    // The estimate's rounding may be one off either way; the coordinates themselves decide.
    while (count > 0 && LatticeCoordinate(count - 1, spacing) >= extent)
        --count;
    while (count <= MostLatticePoints && LatticeCoordinate(count, spacing) < extent)
        ++count;
    return count;
}

std::vector<NodePosition> DeployOnGrid(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room)
{
    const double spacing = scene.Placement.Spacing;
    const double jitter = scene.Placement.Jitter;
    const long long columns = LatticeCount(spacing, scene.Width);
    const long long rows = LatticeCount(spacing, scene.Height);
    // Each count is at most 2^31, so the product is at most 2^62 and cannot overflow long long.
    if (columns * rows > MostLatticePoints)
        throw GenerateError("the grid's spacing " + NumberText(spacing) + " makes a lattice of more than " +
                            std::to_string(MostLatticePoints) + " points in the " + FieldText(scene) + " field");
    std::vector<NodePosition> placed;
    for (long long j = 0; j < rows; ++j) {
        for (long long i = 0; i < columns; ++i) {
            // Both numbers are drawn before any test. Drawn inside the condition below, b would be
            // skipped whenever the x coordinate failed, and every later point would move.
            const double a = UniformUnit(random);
            const double b = UniformUnit(random);
            NodePosition position;
            // 2a - 1 lies in [-1, 1), so a point moves at most jitter * spacing along each axis.
            // With spacing 10, jitter 0.5, i = 0 and a = 0.75, x is 5 + 0.25 * 10 = 7.5, which
            // rounds to pixel 8. Regrouping the products could change the last bit and so the
            // pixel.
            if (RoundToPixel(LatticeCoordinate(i, spacing) + ((2.0 * a - 1.0) * jitter) * spacing, scene.Width,
                             position.X) &&
                RoundToPixel(LatticeCoordinate(j, spacing) + ((2.0 * b - 1.0) * jitter) * spacing, scene.Height,
                             position.Y) &&
                room.Allows(position))
                placed.push_back(position);
        }
    }
    // Also reached when the spacing is so wide that the lattice has no column or no row, as with a
    // spacing of 30 in a field 10 wide.
    if (placed.empty())
        throw GenerateError(RoomText(scene) + " leaves no room: no point of the grid of spacing " +
                            NumberText(spacing) + " is in it");
    return placed;
}

// Shared by DeployInClusters and ClusterCentres. Both must call it on a freshly seeded generator,
// or the centres reported would not be those the nodes were placed about.
std::vector<NodePosition> DrawCentres(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room)
{
    std::vector<NodePosition> centres;
    centres.reserve(static_cast<std::size_t>(scene.Placement.Clusters));
    for (int k = 0; k < scene.Placement.Clusters; ++k)
        centres.push_back(PlaceUniformly(random, scene, room, "cluster centre " + std::to_string(k)));
    return centres;
}

NodePosition PlaceAboutCentre(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room,
                              const NodePosition& centre, int index)
{
    const double sigma = scene.Placement.Sigma;
    for (int attempt = 0; attempt < PlacementAttempts; ++attempt) {
        const GaussianPair offset = DrawGaussianPair(random);
        NodePosition position;
        // One pair supplies both offsets, and a failure on either axis discards the whole pair. A
        // sigma of 0 lands on the centre itself, which DrawCentres already found allowed.
        if (RoundToPixel(centre.X + sigma * offset.First, scene.Width, position.X) &&
            RoundToPixel(centre.Y + sigma * offset.Second, scene.Height, position.Y) && room.Allows(position))
            return position;
    }
    ThrowNoRoom(scene, "node " + std::to_string(index) + " about its centre (" + std::to_string(centre.X) + ", " +
                           std::to_string(centre.Y) + ")");
}

std::vector<NodePosition> DeployInClusters(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room,
                                           int nodes)
{
    const std::vector<NodePosition> centres = DrawCentres(random, scene, room);
    std::vector<NodePosition> placed;
    placed.reserve(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        const NodePosition& centre = centres[static_cast<std::size_t>(DrawBelow(random, scene.Placement.Clusters))];
        placed.push_back(PlaceAboutCentre(random, scene, room, centre, i));
    }
    return placed;
}

// Kept when a 32-bit draw falls below it: p(x) · 2^32, p rising linearly from
// 1 / max(1, ratio) at the left column to ratio / max(1, ratio) at the right.
std::uint64_t GradientThreshold(double ratio, int width, int x)
{
    // A width of 1 is set apart because width - 1 would divide by zero. For a ratio of 3 and a
    // width of 5, columns 0, 2 and 4 get 1/3, 2/3 and 1; dividing by max(1, ratio) keeps the
    // largest density at 1.
    const double density = width == 1 ? 1.0 : (1.0 + (ratio - 1.0) * x / (width - 1)) / std::max(1.0, ratio);
    // A density of 1 gives 2^32, which needs the 64-bit type; every 32-bit draw is below it, so
    // such a column refuses nothing.
    return static_cast<std::uint64_t>(std::floor(std::ldexp(density, 32)));
}

std::vector<NodePosition> DeployOnGradient(Xoshiro256StarStar& random, const Scene& scene, const SceneRoom& room,
                                           int nodes)
{
    std::vector<NodePosition> placed;
    placed.reserve(static_cast<std::size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        bool found = false;
        for (int attempt = 0; attempt < PlacementAttempts && !found; ++attempt) {
            const NodePosition position = DrawPixel(random, scene);
            // Drawn on every attempt, even when the scene will refuse the position, so the stream
            // does not depend on which test fails.
            const std::uint64_t acceptance = random.Next() >> 32;
            if (acceptance < GradientThreshold(scene.Placement.Ratio, scene.Width, position.X) &&
                room.Allows(position)) {
                placed.push_back(position);
                found = true;
            }
        }
        if (!found)
            ThrowNoRoom(scene, "node " + std::to_string(i));
    }
    return placed;
}

}  // namespace

GeneratedNetwork GenerateInScene(const Scene& scene, int nodes, std::uint64_t seed)
{
    CheckField(scene, nodes);
    CheckDeployment(scene.Placement, nodes);
    Xoshiro256StarStar random(seed);
    const SceneRoom room(scene);
    GeneratedNetwork network;
    switch (scene.Placement.Rule) {
    case Deployment::Kind::Uniform:
        network.Nodes = DeployUniformly(random, scene, room, nodes);
        break;
    case Deployment::Kind::Grid:
        // The node count plays no part here, though CheckField has already refused a negative one.
        network.Nodes = DeployOnGrid(random, scene, room);
        break;
    case Deployment::Kind::Clusters:
        // Without nodes no centres are drawn either, so a scene without room raises no error when
        // nothing is to be placed.
        if (nodes > 0)
            network.Nodes = DeployInClusters(random, scene, room, nodes);
        break;
    case Deployment::Kind::Gradient:
        network.Nodes = DeployOnGradient(random, scene, room, nodes);
        break;
    }
    return network;
}

std::vector<NodePosition> ClusterCentres(const Scene& scene, std::uint64_t seed)
{
    if (scene.Placement.Rule != Deployment::Kind::Clusters)
        return {};
    // The checks are needed here too: DrawCentres reserves by the cluster count and draws below
    // the width and height.
    CheckField(scene, 0);
    CheckDeployment(scene.Placement, 0);
    Xoshiro256StarStar random(seed);
    return DrawCentres(random, scene, SceneRoom(scene));
}
