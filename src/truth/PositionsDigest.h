#pragma once

#include "model/NodePosition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The XXH3 64-bit hash (xxHash, seed 0) of a network's positions, to tell
// whether two files hold the same network. The bytes hashed are the same on
// every platform: for each node in id order its X, then its Y, each as a
// 32-bit two's-complement integer, least significant byte first; 8 bytes a
// node, nothing before or between. An empty network hashes no bytes.
//
// The positions are fed one by one, so that a network held in another form
// needs no copy of them.
class PositionsDigest {
public:
    PositionsDigest();
    ~PositionsDigest();
    PositionsDigest(const PositionsDigest&) = delete;
    PositionsDigest& operator=(const PositionsDigest&) = delete;

    void Add(const NodePosition& position);

    // The hash of every position added so far; more may be added after.
    std::uint64_t Value();

private:
    void Flush();

    struct HashState;
    std::unique_ptr<HashState> state_;
    // Positions are hashed in blocks: one hash call per node would cost more than the hashing.
    std::array<unsigned char, 8 * 1024> pending_{};
    std::size_t used_ = 0;
};

std::uint64_t PositionsDigestOf(std::span<const NodePosition> positions);
