#include "generate/UniformBelow.h"

namespace {

// The upper half of a draw: xoshiro256**'s strongest bits.
std::uint32_t Draw32(Xoshiro256StarStar& random) { return static_cast<std::uint32_t>(random.Next() >> 32); }

}  // namespace

std::uint32_t UniformBelow(Xoshiro256StarStar& random, std::uint32_t bound)
{
    std::uint64_t product = std::uint64_t{Draw32(random)} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // 2^32 mod bound: the number of low products that would come up once too often.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{Draw32(random)} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}
