#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

// Inlined: the neighbour search draws hundreds of pairs a node under
// log-normal shadowing, and a call into the library costs as much as the hash.
// xxhash.h is then included once, inlined, for the whole file that includes
// this header: only the network library and its tests do.
#define XXH_INLINE_ALL
#include <xxhash.h>

// A pair's draw in [0, 1): XXH3 (xxHash, 64 bits) seeded with the link seed,
// over the lower and the higher id as little-endian 64-bit numbers, its top
// 53 bits as a fraction. Symmetric in the ids, and the same on every machine
// and for any number of threads.
inline double PairDraw(std::uint64_t seed, int a, int b)
{
    // Whole words, not bytes one by one: the hash reads them straight back.
    const auto littleEndian = [](int id) {
        const auto word = static_cast<std::uint64_t>(static_cast<std::int64_t>(id));
        if constexpr (std::endian::native == std::endian::big)
            return __builtin_bswap64(word);
        return word;
    };
    const std::array<std::uint64_t, 2> words{littleEndian(std::min(a, b)), littleEndian(std::max(a, b))};
    const XXH64_hash_t hash = XXH3_64bits_withSeed(words.data(), sizeof words, seed);
    return static_cast<double>(hash >> 11) * 0x1p-53;
}
