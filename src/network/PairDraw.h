#pragma once

#include <cstdint>

// A pair's draw in [0, 1): XXH3 (xxHash, 64 bits) seeded with the link seed,
// over the lower and the higher id as little-endian 64-bit numbers, its top
// 53 bits as a fraction. Symmetric in the ids, and the same on every machine
// and for any number of threads.
double PairDraw(std::uint64_t seed, int a, int b);
