/*
 * Fills four 64-bit words from a seed and, on each Next(), returns a number mixed from one of them
 * before stepping the whole state.
 */
#include "generate/Xoshiro256StarStar.h"

namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// splitmix64 spreads any seed, 0 included, over a state that is never all zero.
std::uint64_t SplitMix64(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

}  // namespace

Xoshiro256StarStar::Xoshiro256StarStar(std::uint64_t seed)
{
    // Each call advances `seed`, the constructor's own copy, so the words differ.
    for (std::uint64_t& word : state_)
        word = SplitMix64(seed);
}

std::uint64_t Xoshiro256StarStar::Next()
{
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    // Saved now because state_[1] is overwritten before its old value is needed.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}
