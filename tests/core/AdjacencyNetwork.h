#pragma once

#include "model/NetworkState.h"

#include <map>
#include <memory>
#include <vector>

// A network built straight from neighbour lists (node: neighbours), as
// neighbour discovery would leave it: every node has its Id, its Degree, its
// array of neighbour ids and the Mark -1. Nodes without
// a list have no neighbours. Node i sits at (10 * i, 5 * i) so that marks
// drawn for different nodes can be told apart. The lists must be ascending
// and symmetric; the constructor throws std::invalid_argument otherwise.
class AdjacencyNetwork {
public:
    AdjacencyNetwork(int nodeCount, const std::map<int, std::vector<int>>& adjacency);
    AdjacencyNetwork(const AdjacencyNetwork&) = delete;
    AdjacencyNetwork& operator=(const AdjacencyNetwork&) = delete;

    NetworkState& State() { return state_; }
    Node_Attribute& Node(int id) { return state_.Nodes[id]; }
    CentreState& Centre(int id) { return state_.Centre(id); }
    // The ids in a node's neighbour array, in array order.
    std::vector<int> NeighbourIds(int id) const;

private:
    NetworkState state_;
};
