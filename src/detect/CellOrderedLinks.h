#pragma once

#include "model/NetworkState.h"

#include <cstddef>
#include <span>
#include <vector>

// A copy of the network's links with the nodes laid out in the order of the
// range-sized cells they lie in, row by row: a node's neighbours, and theirs,
// then sit near it in memory, where in id order they lie anywhere in a large
// network. Nodes are reached by their place in that order (their slot); each
// slot keeps its node's id, since ids, not slots, break the judgement's ties.
// Built from arrays that list every link once at each end.
class CellOrderedLinks {
public:
    explicit CellOrderedLinks(const NetworkState& network);

    int Nodes() const { return static_cast<int>(ids_.size()); }
    int IdAt(int slot) const { return ids_[static_cast<std::size_t>(slot)]; }
    // The slots of a slot's neighbours, ascending.
    std::span<const int> NeighbourSlots(int slot) const
    {
        const auto at = static_cast<std::size_t>(slot);
        return {slots_.data() + offsets_[at], slots_.data() + offsets_[at + 1]};
    }

private:
    std::vector<int> ids_;
    std::vector<std::size_t> offsets_;
    std::vector<int> slots_;
};

// The ids first .. last - 1 in the order of their cells, row by row.
std::vector<int> IdsByCell(const NetworkState& network, int first, int last);
