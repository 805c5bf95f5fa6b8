/*
 * Hashes a seed and an unordered pair of ids into a repeatable fraction below 1.
 */
#include "network/PairDraw.h"

#include <xxhash.h>

#include <algorithm>
#include <array>

namespace {

void PutLittleEndian(std::uint64_t value, unsigned char* bytes)
{
    // Shifting makes the bytes independent of the machine's own order: 258 becomes 2, 1 and six
    // zeros.
    for (int k = 0; k < 8; ++k)
        bytes[k] = static_cast<unsigned char>(value >> (8 * k));
}

}  // namespace

double PairDraw(std::uint64_t seed, int a, int b)
{
    std::array<unsigned char, 16> bytes{};
    PutLittleEndian(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::min(a, b))), bytes.data());
    PutLittleEndian(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::max(a, b))), bytes.data() + 8);
    const XXH64_hash_t hash = XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
    // The shift leaves 53 bits, which a double holds exactly: a hash of 2^63 gives 0.5.
    return static_cast<double>(hash >> 11) * 0x1p-53;
}
