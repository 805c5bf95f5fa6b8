#pragma once

#include "model/NodePosition.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// The links of node i: the ids of its neighbours.
using NodeLinks = std::function<std::span<const int>(std::size_t node)>;

// Which nodes a ring may use, over which links, and the point it must wind
// around. Only links between two members count. The winding is that of the
// point (Reference.X + ε, Reference.Y + ε²) for an infinitesimal ε > 0, so
// that no link passes through it and the ray to its right meets no node;
// it is decided exactly in whole numbers.
struct RingQuestion {
    std::span<const NodePosition> Positions;  // every node's, by id
    std::span<const int> Members;             // ids, each at most once
    NodeLinks Links;
    NodePosition Reference;
};

// Whether some cycle over the members' links winds around the reference
// point a non-zero number of times.
bool RingEncloses(const RingQuestion& question);

// One shortest such cycle, as node ids in order (the last joins the first);
// empty when there is none.
std::vector<int> ShortestEnclosingRing(const RingQuestion& question);
