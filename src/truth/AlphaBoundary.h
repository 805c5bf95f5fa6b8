#pragma once

#include "model/NodePosition.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The α-boundary of radius ρ. A node p is an α-boundary node when an empty
// open disk of radius ρ has p on its circle: some point c at distance ρ from
// p lies at distance ρ or more from every other node.
//
// The rule at the edges: a node covers the point c only when it lies
// strictly closer to c than ρ. So another node at p's own position never
// covers anything (it lies on the circle too), a node exactly 2ρ away only
// touches the circle, and two nodes whose covered arcs meet end to end leave
// that one direction free: p is then a boundary node.
//
// The test is exact: each node q closer than 2ρ covers an open arc of the
// circle around p; the arcs leave a gap exactly when the end of some arc is
// covered by no other, and whether a node covers an arc's end is the sign of
// a sum of two square roots of integers, decided in integer arithmetic. This
// needs 4ρ² to be a whole number (ρ = 18 or 17.5, say) of at most 2^34.
// Most nodes are inside, and a few arcs that chain round the circle, each
// end inside the next, show it with a handful of those tests; every end is
// tested only when no chain closes.
class AlphaBoundary {
public:
    // Throws std::invalid_argument for a radius the exact test cannot take.
    explicit AlphaBoundary(double radius);

    // Any nodes known to lie near node i, by index: its links, say. Every id
    // must be an index into the nodes, and the function must not throw: it
    // is called from every core at once.
    using NearbyIds = std::function<std::span<const int>(std::size_t node)>;

    // One flag per node, in node order.
    std::vector<bool> Of(std::span<const NodePosition> nodes) const;
    // The same flags, found sooner: each node first tries the nodes that
    // `tryFirst` gives for it, of which those closer than 2ρ count, in place
    // of a search for the nodes closer than ρ. What they are changes only
    // how soon a node is shown inside, never its flag.
    std::vector<bool> Of(std::span<const NodePosition> nodes, const NearbyIds& tryFirst) const;
    // One flag for each of the nodes `which` (indices into `nodes`), in that
    // order: the test for a few nodes of a large network.
    std::vector<bool> At(std::span<const NodePosition> nodes, std::span<const std::size_t> which) const;

private:
    // By node: 1 for a node whose closest nodes do not show it inside.
    std::vector<char> NotCoveredByTheClosest(std::span<const NodePosition> nodes) const;
    // The flags, given by node which nodes a first try left open.
    std::vector<bool> Settle(std::span<const NodePosition> nodes, std::vector<char> open) const;

    long long fourRadiusSquared_;
    double radius_;
};
