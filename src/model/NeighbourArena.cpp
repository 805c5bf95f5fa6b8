#include "model/NeighbourArena.h"

#include <new>
#include <sys/mman.h>

namespace {
Node_Attribute* Slots(void* block) { return static_cast<Node_Attribute*>(block); }
}  // namespace

void MappedBlockRelease::operator()(void* block) const noexcept
{
    if (block != nullptr)
        munmap(block, bytes);
}

Node_Attribute* NeighbourArena::Reserve(std::size_t links)
{
    // The previous block is released only once the new one exists: a failure
    // leaves the arena, and every neighbour array pointing into it, as it was.
    if (links > SIZE_MAX / sizeof(Node_Attribute))
        throw std::bad_alloc();
    // One record's worth even for no links, so that an empty array has a real address.
    const std::size_t bytes = (links == 0 ? 1 : links) * sizeof(Node_Attribute);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    // No MADV_HUGEPAGE: measured here, the synchronous compaction and zeroing
    // of huge pages made a million-node network slower to build, not faster.
    Release();
    block_ = std::unique_ptr<void, MappedBlockRelease>(block, MappedBlockRelease{bytes});
    capacity_ = links;
    return Slots(block);
}

void NeighbourArena::BuildCopy(std::size_t slot, const Node_Attribute& source)
{
    new (Slots(block_.get()) + slot) Node_Attribute(source);
    built_ = slot + 1;
}

void NeighbourArena::Release() noexcept
{
    if (block_) {
        Node_Attribute* slots = Slots(block_.get());
        for (std::size_t i = 0; i < built_; ++i)
            slots[i].~Node_Attribute();
    }
    block_.reset();
    capacity_ = 0;
    built_ = 0;
}
