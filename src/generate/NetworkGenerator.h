#pragma once

#include "model/CircularHole.h"
#include "generate/GenerateOptions.h"
#include "model/NodePosition.h"

#include <vector>

// A generated network together with the holes it was kept out of.
struct GeneratedNetwork {
    std::vector<CircularHole> Holes;
    std::vector<NodePosition> Nodes;
};

// How many positions are drawn for one node before the holes are taken to
// leave no room.
inline constexpr int PlacementAttempts = 100000;

// Draws the holes first, then each node uniformly over the whole pixels of
// [0, Width) x [0, Height), redrawing a node that falls into a hole. Throws
// GenerateError for negative counts, an empty area, or when a node finds no
// free position within PlacementAttempts draws.
GeneratedNetwork GenerateNetworkWithHoles(const GenerateOptions& options);

// The node positions alone.
std::vector<NodePosition> GenerateNetwork(const GenerateOptions& options);
