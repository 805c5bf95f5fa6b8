#pragma once

#include "model/NodeAttribute.h"

#include <cstddef>
#include <memory>

// Unmaps the arena's block of `bytes` bytes.
struct MappedBlockRelease {
    std::size_t bytes = 0;
    void operator()(void* block) const noexcept;
};

// One block of storage for the neighbour copies of a whole network. Slots are
// handed out before the copies exist (the node records must point at them
// first) and the copies are then built in place, so no slot is written twice.
class NeighbourArena {
public:
    NeighbourArena() = default;
    NeighbourArena(const NeighbourArena&) = delete;
    NeighbourArena& operator=(const NeighbourArena&) = delete;
    ~NeighbourArena() { Release(); }

    // Releases what the arena held and reserves raw storage for `links` records;
    // on failure (std::bad_alloc) the arena keeps what it held.
    Node_Attribute* Reserve(std::size_t links);
    // Builds slot `slot` as a copy of `source`; slots are built in ascending order.
    void BuildCopy(std::size_t slot, const Node_Attribute& source);
    void Release() noexcept;

    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<void, MappedBlockRelease> block_;
    std::size_t capacity_ = 0;
    std::size_t built_ = 0;
};
