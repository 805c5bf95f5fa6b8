/*
 * Places nodes at random in a rectangle, keeping them out of randomly drawn circular holes. The
 * options are checked first, then one generator seeded from them supplies the holes and after them
 * the nodes. The order and number of draws decide the result, so an added, dropped or swapped draw
 * changes the network a seed stands for.
 */
#include "generate/NetworkGenerator.h"

#include "generate/GenerateError.h"
#include "generate/UniformBelow.h"
#include "generate/Xoshiro256StarStar.h"

#include <algorithm>
#include <string>

namespace {

void CheckOptions(const GenerateOptions& options)
{
    if (options.Nodes < 0)
        throw GenerateError("the node count " + std::to_string(options.Nodes) + " is negative");
    if (options.Width < 1 || options.Height < 1)
        throw GenerateError("the area " + std::to_string(options.Width) + "x" + std::to_string(options.Height) +
                            " is empty; width and height must be at least 1");
    if (options.Holes < 0)
        throw GenerateError("the hole count " + std::to_string(options.Holes) + " is negative");
    // Told before the holes are drawn: a hundred million of them take seconds and gigabytes.
    const long long pixels = static_cast<long long>(options.Width) * options.Height;
    // Without nodes no room is needed, so the limit does not apply. A 100x100 area with nodes
    // allows up to 10000 holes.
    if (options.Nodes > 0 && options.Holes > pixels)
        throw GenerateError("the " + std::to_string(options.Holes) + " holes are more than the " + std::to_string(pixels) +
                            " pixels of the " + std::to_string(options.Width) + "x" + std::to_string(options.Height) +
                            " area: with a radius of at least " + std::to_string(HoleRadiusMin) +
                            " pixels each, they leave no room for the nodes");
}

// The bound must be at least 1, as a negative one would turn into a huge unsigned number.
// CheckOptions sees to that for the width and height.
int DrawBelow(Xoshiro256StarStar& random, int bound)
{
    return static_cast<int>(UniformBelow(random, static_cast<std::uint32_t>(bound)));
}

NodePosition DrawPosition(Xoshiro256StarStar& random, const GenerateOptions& options)
{
    // X before Y: the order is part of what a seed means.
    const int x = DrawBelow(random, options.Width);
    const int y = DrawBelow(random, options.Height);
    return {x, y};
}

CircularHole DrawHole(Xoshiro256StarStar& random, const GenerateOptions& options)
{
    const NodePosition centre = DrawPosition(random, options);
    // Both ends are possible: 60 - 20 + 1 = 41 values, 0 to 40, give radii from 20 to 60.
    const int radius = HoleRadiusMin + DrawBelow(random, HoleRadiusMax - HoleRadiusMin + 1);
    return {centre.X, centre.Y, radius};
}

bool InAnyHole(const std::vector<CircularHole>& holes, const NodePosition& position)
{
    // False when there are no holes, so each node then takes its first position.
    return std::any_of(holes.begin(), holes.end(), [&](const CircularHole& hole) { return hole.Contains(position); });
}

NodePosition PlaceNode(Xoshiro256StarStar& random, const GenerateOptions& options,
                       const std::vector<CircularHole>& holes, std::size_t index)
{
    // Bounded, so that holes covering the whole area end in an error and not in an endless loop. A
    // rejected position has still used up its draws, which shifts those of the later nodes.
    for (int attempt = 0; attempt < PlacementAttempts; ++attempt) {
        const NodePosition position = DrawPosition(random, options);
        if (!InAnyHole(holes, position))
            return position;
    }
    throw GenerateError("the " + std::to_string(holes.size()) + " holes leave no room in the " +
                        std::to_string(options.Width) + "x" + std::to_string(options.Height) +
                        " area: no free position for node " + std::to_string(index) + " in " +
                        std::to_string(PlacementAttempts) + " attempts");
}

}  // namespace

GeneratedNetwork GenerateNetworkWithHoles(const GenerateOptions& options)
{
    // Must come before the reserves, where a negative count would become an enormous size.
    CheckOptions(options);
    Xoshiro256StarStar random(options.Seed);
    GeneratedNetwork network;
    network.Holes.reserve(static_cast<std::size_t>(options.Holes));
    // All holes are drawn before the first node, since every node is tested against the full list.
    // Another hole count so moves the nodes too, even with the same seed.
    for (int i = 0; i < options.Holes; ++i)
        network.Holes.push_back(DrawHole(random, options));
    network.Nodes.reserve(static_cast<std::size_t>(options.Nodes));
    // The size before the push is the index of the node being placed, used in the error's text.
    // Positions already taken are not excluded, so two nodes may share a pixel.
    for (int i = 0; i < options.Nodes; ++i)
        network.Nodes.push_back(PlaceNode(random, options, network.Holes, network.Nodes.size()));
    return network;
}

std::vector<NodePosition> GenerateNetwork(const GenerateOptions& options)
{
    // Holes are still drawn and avoided, so the nodes equal those of GenerateNetworkWithHoles for
    // the same options.
    return GenerateNetworkWithHoles(options).Nodes;
}
