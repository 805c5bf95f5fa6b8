/*
 * Computes truth flags in node order, handing positions, and a network's links where there are
 * some, to the geometric tests, and derives one-hop flags from flags the caller already has.
 */
#include "study/NetworkTruth.h"

#include "score/JudgedTruth.h"
#include "truth/AlphaBoundary.h"
#include "truth/BorderBand.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// The temporary exists only for its constructor's check of the radius and is dropped at once.
void CheckAlphaRadius(double radius) { AlphaBoundary{radius}; }

// The network's links lie near their nodes: each node tries them first.
std::vector<bool> AlphaBoundaryFlags(const StudyNetwork& network, double radius)
{
    return AlphaBoundary(radius).Of(network.Positions(), LinksOf(network.State()));
}

std::vector<bool> AlphaBoundaryFlags(std::span<const NodePosition> nodes, double radius)
{
    return AlphaBoundary(radius).Of(nodes);
}

std::vector<bool> BorderBandFlags(const FieldTruth& field, const StudyNetwork& network)
{
    return BorderBand(field, network.Positions());
}

std::vector<bool> OneHopFlags(const StudyNetwork& network, const std::vector<bool>& flags)
{
    // Neighbour ids index the flags unchecked below, so a shorter array has to be refused first.
    if (flags.size() != static_cast<std::size_t>(network.Nodes()))
        throw std::invalid_argument("the flags are " + std::to_string(flags.size()) + ", the network has " +
                                    std::to_string(network.Nodes()) + " nodes");
    std::vector<bool> band(flags.size());
    for (int i = 0; i < network.Nodes(); ++i) {
        const std::span<const int> neighbours = network.Neighbours(i);
        // Only neighbours' flags are read, not the node's own: on a chain 0-1-2 with node 0
        // flagged, only node 1 is set.
        band[static_cast<std::size_t>(i)] =
            std::any_of(neighbours.begin(), neighbours.end(), [&](int n) { return flags[static_cast<std::size_t>(n)]; });
    }
    return band;
}
