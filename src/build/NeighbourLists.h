#pragma once

#include "model/NodePosition.h"

#include <cstddef>
#include <span>
#include <vector>

// Every node's neighbours, ascending, in one flat array: node i's are
// Ids[Offsets[i]] .. Ids[Offsets[i + 1] - 1].
struct NeighbourLists {
    std::vector<std::size_t> Offsets{0};
    std::vector<int> Ids;

    std::size_t Degree(std::size_t node) const { return Offsets[node + 1] - Offsets[node]; }
    std::span<const int> Of(std::size_t node) const
    {
        return {Ids.data() + Offsets[node], Degree(node)};
    }
    std::size_t Links() const { return Ids.size(); }
};

// Two distinct nodes are neighbours when their squared distance is strictly
// less than range squared. Nodes are bucketed in square cells one range wide,
// so each node is tested only against its own and the eight adjacent cells.
NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range);

// The same relation by testing every ordered pair: the reference the grid is
// checked and measured against.
NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range);
