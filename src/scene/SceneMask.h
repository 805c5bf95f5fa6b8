#pragma once

#include "model/NodePosition.h"

#include <cstdint>
#include <string>
#include <vector>

// A floor plan: one flag a pixel, row by row, 1 for a black pixel (an
// obstacle), with where it was read from and the digest of its pixels.
struct SceneMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Black;
    std::string Path;
    std::uint64_t Digest = 0;

    // False for a position outside the image.
    bool IsBlack(const NodePosition& position) const
    {
        if (position.X < 0 || position.Y < 0 || position.X >= Width || position.Y >= Height)
            return false;
        return Black[static_cast<std::size_t>(position.Y) * static_cast<std::size_t>(Width) +
                     static_cast<std::size_t>(position.X)] != 0;
    }
};
