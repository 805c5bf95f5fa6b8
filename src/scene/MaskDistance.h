#pragma once

#include "model/NodePosition.h"
#include "scene/SceneMask.h"

#include <cstdint>
#include <limits>
#include <vector>

// How far each pixel of a floor plan lies from the nearest black pixel,
// between pixel centres: the exact squared Euclidean distance, a whole
// number, for every pixel at once (0 on a black pixel). Made in two passes,
// along the rows and then down the columns (the lower envelope of parabolas),
// shared among the cores with the same values whatever the thread count.
class MaskDistance {
public:
    // SquaredAt's answer on a mask without a black pixel.
    static constexpr std::uint64_t NoBlack = std::numeric_limits<std::uint64_t>::max();

    explicit MaskDistance(const SceneMask& mask);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The position must be a pixel of the image (std::out_of_range otherwise).
    std::uint64_t SquaredAt(const NodePosition& position) const;
    // The square root of SquaredAt; infinity when the mask has no black pixel.
    double At(const NodePosition& position) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint64_t> squared_;
};
