#pragma once

#include <bit>
#include <cstdint>

// Inlined, as the pair draw is (PairDraw.h), and over the same xxhash.h.
#ifndef XXH_INLINE_ALL
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

// A node's draw in [0, 1): XXH3 (xxHash, 64 bits) seeded with the link seed,
// over the node's id (its index in the node file) as one little-endian 64-bit
// number, its top 53 bits as a fraction. A pair's draw hashes two numbers, so
// the two never hash the same bytes; the same on every machine and for any
// number of threads.
inline double NodeDraw(std::uint64_t seed, int id)
{
    auto word = static_cast<std::uint64_t>(static_cast<std::int64_t>(id));
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    const XXH64_hash_t hash = XXH3_64bits_withSeed(&word, sizeof word, seed);
    return static_cast<double>(hash >> 11) * 0x1p-53;
}
