#pragma once

#include "model/NodePosition.h"
#include "scene/SceneMask.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The 8-connected regions of a floor plan's black pixels (pixels touching
// at a corner are one region), numbered from 0 in the raster order of each
// region's first pixel. Held as the runs of black pixels along the rows, so
// that an image of many millions of pixels costs memory by its runs alone.
class MaskRegions {
public:
    // A run of black pixels X0 to X1 of row Y, and the region it belongs to.
    struct Run {
        int Y = 0;
        int X0 = 0;
        int X1 = 0;
        int Region = 0;
    };

    // Region's answer for a pixel that is not black or lies off the image.
    static constexpr int None = -1;

    explicit MaskRegions(const SceneMask& mask);

    int Count() const { return count_; }
    int Region(const NodePosition& pixel) const;

    // Every run in raster order: the runs of a region give its pixels in
    // raster order too.
    std::span<const Run> Runs() const { return runs_; }

private:
    void FindRuns(const SceneMask& mask);
    void JoinTouchingRuns();

    int height_ = 0;
    std::vector<Run> runs_;
    // The runs of row y are runs_[rowStart_[y] .. rowStart_[y + 1]).
    std::vector<std::size_t> rowStart_;
    int count_ = 0;
};
