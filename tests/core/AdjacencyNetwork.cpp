/*
 * Builds a network from hand-written neighbour lists, so a test can choose the links freely of the
 * positions. The lists are checked first and state_ is filled afterwards, so bad input throws
 * before any node exists. The nodes then point into one shared array of ids that state_ holds.
 */
#include "AdjacencyNetwork.h"

#include <algorithm>
#include <stdexcept>
#include <string>

AdjacencyNetwork::AdjacencyNetwork(int nodeCount, const std::map<int, std::vector<int>>& adjacency)
{
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(nodeCount));
    for (const auto& [node, neighbours] : adjacency) {
        if (node < 0 || node >= nodeCount)
            throw std::invalid_argument("node " + std::to_string(node) + " outside the network");
        if (!std::is_sorted(neighbours.begin(), neighbours.end()) ||
            std::adjacent_find(neighbours.begin(), neighbours.end()) != neighbours.end())
            throw std::invalid_argument("the neighbours of " + std::to_string(node) + " are not strictly ascending");
        lists[static_cast<std::size_t>(node)] = neighbours;
    }
    for (int i = 0; i < nodeCount; ++i) {
        for (int j : lists[static_cast<std::size_t>(i)]) {
            // at() throws std::out_of_range for a neighbour outside the network, a negative one
            // included, as the cast makes it huge.
            const auto& back = lists.at(static_cast<std::size_t>(j));
            if (j == i || std::find(back.begin(), back.end(), i) == back.end())
                throw std::invalid_argument("link " + std::to_string(i) + "-" + std::to_string(j) + " is not symmetric");
        }
    }

    state_.ReplaceNodes(std::make_unique<Node_Attribute[]>(static_cast<std::size_t>(nodeCount)), nodeCount);
    std::vector<int> flat;
    // Each entry is where a node's ids begin: lists {1,2}, {0}, {0} give the flat array 1,2,0,0
    // and offsets 0,2,3,4, so node 1 starts at 2.
    std::vector<std::size_t> offsets{0};
    for (const auto& list : lists) {
        flat.insert(flat.end(), list.begin(), list.end());
        offsets.push_back(flat.size());
    }
    // The pointer is taken after the hand-over, once the array has stopped growing.
    const int* ids = state_.AdoptNeighbourIds(std::move(flat));
    for (int i = 0; i < nodeCount; ++i) {
        Node_Attribute& node = state_.Nodes[i];
        const auto index = static_cast<std::size_t>(i);
        node.Id = i;
        node.X = 10 * i;
        node.Y = 5 * i;
        node.Mark = -1;
        node.Degree = static_cast<int>(lists[index].size());
        node.Neighbours = ids + offsets[index];
    }
}

std::vector<int> AdjacencyNetwork::NeighbourIds(int id) const
{
    std::vector<int> ids;
    const Node_Attribute& node = state_.Nodes[id];
    for (int k = 0; k < node.Degree; ++k)
        ids.push_back(node.Neighbours[k]);
    return ids;
}
