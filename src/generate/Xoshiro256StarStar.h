#pragma once

#include <array>
#include <cstdint>

// The xoshiro256** generator (Blackman and Vigna), seeded through splitmix64.
// Written out here so that a seed yields the same stream with every compiler
// and standard library.
class Xoshiro256StarStar {
public:
    explicit Xoshiro256StarStar(std::uint64_t seed);

    std::uint64_t Next();

private:
    std::array<std::uint64_t, 4> state_{};
};
