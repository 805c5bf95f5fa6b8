#pragma once

#include <cstdint>

// What the generator is asked for. The same options give the same network
// on every machine.
struct GenerateOptions {
    int Nodes = 1500;
    int Width = 400;
    int Height = 400;
    // Circular holes, each of a random centre within the area and a random
    // radius from HoleRadiusMin to HoleRadiusMax pixels, left without nodes.
    int Holes = 0;
    std::uint64_t Seed = 1;
};

inline constexpr int HoleRadiusMin = 20;
inline constexpr int HoleRadiusMax = 60;
