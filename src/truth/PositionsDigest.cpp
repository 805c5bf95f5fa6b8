/*
 * Packs node coordinates into a fixed buffer and feeds it to an xxHash streaming state a block at
 * a time. Add encodes a node, calling Flush first when the buffer is full, and Value flushes the
 * remainder before it reads the hash.
 */
#include "truth/PositionsDigest.h"

#include <xxhash.h>

#include <new>

struct PositionsDigest::HashState {
    HashState() : State(XXH3_createState())
    {
        if (State == nullptr || XXH3_64bits_reset(State) != XXH_OK)
            throw std::bad_alloc();
    }
    ~HashState() { XXH3_freeState(State); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;

    XXH3_state_t* State;
};

PositionsDigest::PositionsDigest() : state_(std::make_unique<HashState>()) {}

PositionsDigest::~PositionsDigest() = default;

namespace {

// Little-endian whatever the machine's order.
void PutLittleEndian(unsigned char* bytes, int value)
{
    // Shifting the unsigned form takes the two's-complement bytes: -2 gives FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace

void PositionsDigest::Add(const NodePosition& position)
{
    // The buffer holds exactly 1024 nodes of 8 bytes, so after this check a whole node fits.
    if (used_ == pending_.size())
        Flush();
    PutLittleEndian(pending_.data() + used_, position.X);
    PutLittleEndian(pending_.data() + used_ + 4, position.Y);
    used_ += 8;
}

std::uint64_t PositionsDigest::Value()
{
    Flush();
    // Reading the digest leaves the state as it is, so Add may go on afterwards.
    return XXH3_64bits_digest(state_->State);
}

void PositionsDigest::Flush()
{
    if (used_ == 0)
        return;
    XXH3_64bits_update(state_->State, pending_.data(), used_);
    used_ = 0;
}

std::uint64_t PositionsDigestOf(std::span<const NodePosition> positions)
{
    PositionsDigest digest;
    for (const NodePosition& position : positions)
        digest.Add(position);
    return digest.Value();
}
