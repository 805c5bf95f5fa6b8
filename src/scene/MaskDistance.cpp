#include "scene/MaskDistance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace {

using Index = std::int64_t;

constexpr Index Before = std::numeric_limits<Index>::min();
constexpr Index After = std::numeric_limits<Index>::max();

// Columns handled together, so that the column pass reads whole cache lines.
constexpr Index ColumnBlock = 16;

Index FloorDivide(Index numerator, Index denominator)
{
    const Index quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

// Along one row: the squared distance to the nearest black pixel of the row.
void RowPass(const std::uint8_t* black, Index width, std::uint64_t* squared)
{
    Index last = -1;
    for (Index x = 0; x < width; ++x) {
        if (black[x] != 0)
            last = x;
        squared[x] = last < 0 ? MaskDistance::NoBlack : static_cast<std::uint64_t>((x - last) * (x - last));
    }
    last = -1;
    for (Index x = width - 1; x >= 0; --x) {
        if (black[x] != 0)
            last = x;
        if (last >= 0)
            squared[x] = std::min(squared[x], static_cast<std::uint64_t>((last - x) * (last - x)));
    }
}

// Down one column: d(y) = min over q of (y - q)^2 + f(q), from the lower
// envelope of the parabolas of the finite f(q). A parabola q comes below the
// one before it, p, after s = floor of where they cross; whole-number
// crossings lose nothing, for only whole y are asked, nor does holding them
// within [-1, n], where they tell the same about y in [0, n). Every sum
// fits: a side is at most 2^31 - 1, so (W - 1)^2 + (H - 1)^2 < 2^63, and
// (n + 1) times twice a side is under 2^63 too.
void ColumnPass(const std::uint64_t* f, Index n, std::uint64_t* d, Index* parabolas, Index* starts)
{
    Index k = -1;
    for (Index q = 0; q < n; ++q) {
        if (f[q] == MaskDistance::NoBlack)
            continue;
        const Index height = static_cast<Index>(f[q]) + q * q;
        // floor(num / den) <= start, without dividing: num < (start + 1) den.
        while (k > 0) {
            const Index p = parabolas[k];
            if (height - (static_cast<Index>(f[p]) + p * p) >= (starts[k] + 1) * (2 * (q - p)))
                break;
            --k;
        }
        Index s = Before;
        if (k >= 0) {
            const Index p = parabolas[k];
            s = std::clamp<Index>(FloorDivide(height - (static_cast<Index>(f[p]) + p * p), 2 * (q - p)), -1, n);
        }
        ++k;
        parabolas[k] = q;
        starts[k] = s;
        starts[k + 1] = After;
    }
    if (k < 0) {
        std::fill(d, d + n, MaskDistance::NoBlack);
        return;
    }
    Index j = 0;
    for (Index y = 0; y < n; ++y) {
        while (starts[j + 1] < y)
            ++j;
        const Index q = parabolas[j];
        d[y] = static_cast<std::uint64_t>((y - q) * (y - q)) + f[q];
    }
}

}  // namespace

MaskDistance::MaskDistance(const SceneMask& mask) : width_(mask.Width), height_(mask.Height)
{
    if (mask.Width < 0 || mask.Height < 0 ||
        mask.Black.size() != static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height))
        throw std::invalid_argument("a floor plan's flags must be one a pixel");
    const Index width = width_;
    const Index height = height_;
    squared_.resize(static_cast<std::size_t>(width * height));
    if (squared_.empty())
        return;
    std::uint64_t* squared = squared_.data();
    const std::uint8_t* black = mask.Black.data();

#pragma omp parallel for schedule(static)
    for (Index y = 0; y < height; ++y)
        RowPass(black + y * width, width, squared + y * width);

    const Index blocks = (width + ColumnBlock - 1) / ColumnBlock;
#pragma omp parallel
    {
        std::vector<std::uint64_t> column(static_cast<std::size_t>(ColumnBlock * height));
        std::vector<std::uint64_t> done(static_cast<std::size_t>(ColumnBlock * height));
        std::vector<Index> parabolas(static_cast<std::size_t>(height));
        std::vector<Index> starts(static_cast<std::size_t>(height + 1));
#pragma omp for schedule(static)
        for (Index block = 0; block < blocks; ++block) {
            const Index first = block * ColumnBlock;
            const Index count = std::min(ColumnBlock, width - first);
            for (Index y = 0; y < height; ++y)
                for (Index c = 0; c < count; ++c)
                    column[static_cast<std::size_t>(c * height + y)] = squared[y * width + first + c];
            for (Index c = 0; c < count; ++c)
                ColumnPass(column.data() + c * height, height, done.data() + c * height, parabolas.data(),
                           starts.data());
            for (Index y = 0; y < height; ++y)
                for (Index c = 0; c < count; ++c)
                    squared[y * width + first + c] = done[static_cast<std::size_t>(c * height + y)];
        }
    }
}

std::uint64_t MaskDistance::SquaredAt(const NodePosition& position) const
{
    if (position.X < 0 || position.Y < 0 || position.X >= width_ || position.Y >= height_)
        throw std::out_of_range("position (" + std::to_string(position.X) + ", " + std::to_string(position.Y) +
                                ") is outside the floor plan");
    return squared_[static_cast<std::size_t>(position.Y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(position.X)];
}

double MaskDistance::At(const NodePosition& position) const
{
    const std::uint64_t squared = SquaredAt(position);
    if (squared == NoBlack)
        return std::numeric_limits<double>::infinity();
    return std::sqrt(static_cast<double>(squared));
}
