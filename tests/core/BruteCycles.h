#pragma once

#include "model/NodePosition.h"

#include <span>
#include <vector>

// An independent reckoning of rings for the tests of the exact winding:
// every simple cycle of a small graph, and a cycle's winding number around a
// reference point shifted by (1/64, 1/4096), found by summing the angles its
// links turn through. On a grid a few dozen pixels wide that shift lies on
// no link and on the same side of every line through two nodes as the
// infinitesimal one does.

// A small undirected graph over node indices, each link once.
struct BruteGraph {
    std::vector<NodePosition> Positions;
    std::vector<std::vector<char>> Linked;  // symmetric, no self links

    explicit BruteGraph(std::vector<NodePosition> positions);
    void Link(int a, int b);
};

// Every simple cycle of at least three nodes among `members`, each once in
// each direction, as node indices in order.
std::vector<std::vector<int>> SimpleCycles(const BruteGraph& graph, std::span<const int> members);

// How many times the cycle winds around the shifted reference.
long long WindingOf(std::span<const NodePosition> positions, std::span<const int> cycle, NodePosition reference);

// The length of the shortest cycle among `members` that winds around the
// reference, or 0 when none does.
std::size_t ShortestWindingLength(const BruteGraph& graph, std::span<const int> members, NodePosition reference);
