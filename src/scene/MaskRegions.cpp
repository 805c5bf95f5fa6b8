#include "scene/MaskRegions.h"

#include <algorithm>
#include <numeric>

namespace {

// The union of runs keeps the lowest run as each set's root: a region's
// root is then its first run in raster order.
std::size_t RootOf(std::vector<std::size_t>& parent, std::size_t run)
{
    while (parent[run] != run) {
        parent[run] = parent[parent[run]];  // halving keeps the paths short without recursion
        run = parent[run];
    }
    return run;
}

void Join(std::vector<std::size_t>& parent, std::size_t a, std::size_t b)
{
    a = RootOf(parent, a);
    b = RootOf(parent, b);
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

}  // namespace

MaskRegions::MaskRegions(const SceneMask& mask) : height_(mask.Height)
{
    FindRuns(mask);
    JoinTouchingRuns();
}

void MaskRegions::FindRuns(const SceneMask& mask)
{
    const auto width = static_cast<std::size_t>(std::max(mask.Width, 0));
    rowStart_.assign(static_cast<std::size_t>(std::max(mask.Height, 0)) + 1, 0);
    for (int y = 0; y < mask.Height; ++y) {
        const std::uint8_t* row = mask.Black.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < mask.Width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.Width && row[x] != 0)
                ++x;
            runs_.push_back({y, start, x - 1, 0});
        }
        rowStart_[static_cast<std::size_t>(y) + 1] = runs_.size();
    }
}

// A run touches a run of the row above when their columns, widened by one
// at each end for the corners, overlap. Both rows are in order of x, so one
// sweep along them meets every touching pair.
void MaskRegions::JoinTouchingRuns()
{
    std::vector<std::size_t> parent(runs_.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t y = 1; y < static_cast<std::size_t>(std::max(height_, 0)); ++y) {
        std::size_t above = rowStart_[y - 1];
        const std::size_t aboveEnd = rowStart_[y];
        for (std::size_t run = rowStart_[y]; run < rowStart_[y + 1]; ++run) {
            while (above < aboveEnd && runs_[above].X1 < runs_[run].X0 - 1)
                ++above;
            // Every run above from here that starts by X1 + 1 touches; the
            // last of them may touch the next run of this row too.
            for (std::size_t a = above; a < aboveEnd && runs_[a].X0 <= runs_[run].X1 + 1; ++a)
                Join(parent, a, run);
        }
    }
    // Roots come before the runs they hold, so the count of roots met so far numbers each region.
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        const std::size_t root = RootOf(parent, run);
        runs_[run].Region = root == run ? count_++ : runs_[root].Region;
    }
}

int MaskRegions::Region(const NodePosition& pixel) const
{
    if (pixel.Y < 0 || pixel.Y >= height_ || pixel.X < 0)
        return None;
    const auto y = static_cast<std::size_t>(pixel.Y);
    const auto first = runs_.begin() + static_cast<std::ptrdiff_t>(rowStart_[y]);
    const auto last = runs_.begin() + static_cast<std::ptrdiff_t>(rowStart_[y + 1]);
    // The first run of the row that ends at or after the pixel's column.
    const auto run = std::partition_point(first, last, [&](const Run& r) { return r.X1 < pixel.X; });
    return run != last && run->X0 <= pixel.X ? run->Region : None;
}
