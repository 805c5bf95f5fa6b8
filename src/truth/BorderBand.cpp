#include "truth/BorderBand.h"

#include "scene/MaskDistance.h"
#include "scene/SceneEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// 64-bit and long double: exact squares for any int coordinates.
double HoleEdgeDistance(const CircularHole& hole, const NodePosition& p)
{
    const std::int64_t dx = std::int64_t{p.X} - hole.CentreX;
    const std::int64_t dy = std::int64_t{p.Y} - hole.CentreY;
    const long double centre = std::sqrt(static_cast<long double>(dx * dx + dy * dy));
    return static_cast<double>(std::fabs(centre - static_cast<long double>(hole.Radius)));
}

double EdgeDistance(const FieldTruth& field, const NodePosition& p)
{
    const std::int64_t right = std::int64_t{field.Width} - 1;
    const std::int64_t bottom = std::int64_t{field.Height} - 1;
    const std::int64_t outX = std::max<std::int64_t>({0, -std::int64_t{p.X}, p.X - right});
    const std::int64_t outY = std::max<std::int64_t>({0, -std::int64_t{p.Y}, p.Y - bottom});
    if (outX != 0 || outY != 0)  // outside the rectangle: the distance to its nearest point
        return static_cast<double>(std::sqrt(static_cast<long double>(outX * outX + outY * outY)));
    return static_cast<double>(std::min({std::int64_t{p.X}, right - p.X, std::int64_t{p.Y}, bottom - p.Y}));
}

// The rectangle and its round holes: a field without a scene, measured as
// it always was.
double RectangleBorderDistance(const FieldTruth& field, const NodePosition& position)
{
    double distance = EdgeDistance(field, position);
    for (const CircularHole& hole : field.Holes)
        distance = std::min(distance, HoleEdgeDistance(hole, position));
    return distance;
}

SceneEdges EdgesOf(const FieldTruth& field, double cellSide)
{
    return SceneEdges(*field.Geometry, field.Holes, cellSide);
}

// A single position is measured against every edge, in one cell: an index
// would cost as much to build as the look it saves.
constexpr double OneCell = std::numeric_limits<double>::max();

// The floor plan covers its field; a position off the image has no pixel
// to measure from, and the field's edge measures it already.
bool InMask(const SceneMask& mask, const NodePosition& p)
{
    return p.X >= 0 && p.Y >= 0 && p.X < mask.Width && p.Y < mask.Height;
}

// The squared distance to the nearest black pixel is a whole number: below
// the range exactly when sqrt(squared / 1) is.
bool NearBlack(const MaskDistance& black, const NodePosition& p, const ExactRange& range)
{
    const std::uint64_t squared = black.SquaredAt(p);
    return squared != MaskDistance::NoBlack && range.Above(squared, 1);
}

using Coordinate = std::int64_t;

bool BlackAt(const SceneMask& mask, Coordinate x, Coordinate y)
{
    return mask.Black[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.Width) + static_cast<std::size_t>(x)] != 0;
}

// How many pixels a search may reach out from a position: a black pixel
// closer than the range lies within ceil(range) on each axis, and none of
// the image lies further than its larger side.
Coordinate ReachOf(const SceneMask& mask, double range)
{
    const Coordinate side = std::max(mask.Width, mask.Height);
    if (!(range > 0.0))
        return 0;
    if (range >= static_cast<double>(side))
        return side;
    return static_cast<Coordinate>(std::ceil(range));
}

// One position's band on a floor plan: a look at the pixels of the square
// around it that could lie closer than the range, with the same whole-number
// test as the whole plan's distances, rather than those distances made for
// every pixel.
bool NearBlackAround(const SceneMask& mask, const NodePosition& p, const ExactRange& range)
{
    const Coordinate reach = ReachOf(mask, range.Value());
    const Coordinate top = std::max<Coordinate>(0, p.Y - reach);
    const Coordinate bottom = std::min<Coordinate>(mask.Height - 1, p.Y + reach);
    const Coordinate left = std::max<Coordinate>(0, p.X - reach);
    const Coordinate right = std::min<Coordinate>(mask.Width - 1, p.X + reach);
    for (Coordinate y = top; y <= bottom; ++y)
        for (Coordinate x = left; x <= right; ++x) {
            if (!BlackAt(mask, x, y))
                continue;
            const Coordinate dx = x - p.X;
            const Coordinate dy = y - p.Y;
            if (range.Above(static_cast<std::uint64_t>(dx * dx + dy * dy), 1))
                return true;
        }
    return false;
}

// One position's squared distance to the nearest black pixel, square ring by
// square ring outwards: a pixel of ring k lies at least k away, so the search
// ends once k * k reaches the nearest found.
std::uint64_t SquaredToBlackAround(const SceneMask& mask, const NodePosition& p)
{
    std::uint64_t best = MaskDistance::NoBlack;
    const Coordinate side = std::max(mask.Width, mask.Height);
    const auto consider = [&](Coordinate x, Coordinate y) {
        if (x < 0 || y < 0 || x >= mask.Width || y >= mask.Height || !BlackAt(mask, x, y))
            return;
        const Coordinate dx = x - p.X;
        const Coordinate dy = y - p.Y;
        best = std::min(best, static_cast<std::uint64_t>(dx * dx + dy * dy));
    };
    for (Coordinate k = 0; k <= side && (best == MaskDistance::NoBlack || static_cast<std::uint64_t>(k * k) < best); ++k) {
        if (k == 0) {
            consider(p.X, p.Y);
            continue;
        }
        for (Coordinate d = -k; d <= k; ++d) {
            consider(p.X + d, p.Y - k);
            consider(p.X + d, p.Y + k);
        }
        for (Coordinate d = -k + 1; d <= k - 1; ++d) {
            consider(p.X - k, p.Y + d);
            consider(p.X + k, p.Y + d);
        }
    }
    return best;
}

// As MaskDistance::At gives it.
double DistanceToBlackAround(const SceneMask& mask, const NodePosition& p)
{
    const std::uint64_t squared = SquaredToBlackAround(mask, p);
    if (squared == MaskDistance::NoBlack)
        return std::numeric_limits<double>::infinity();
    return std::sqrt(static_cast<double>(squared));
}

}  // namespace

double BorderDistance(const FieldTruth& field, const NodePosition& position)
{
    if (!field.Geometry)
        return RectangleBorderDistance(field, position);
    double distance = EdgesOf(field, OneCell).NearestByEveryEdge(position).Distance;
    if (const auto& mask = field.Geometry->Mask; mask && InMask(*mask, position))
        distance = std::min(distance, DistanceToBlackAround(*mask, position));
    return distance;
}

bool InBorderBand(const FieldTruth& field, const NodePosition& position)
{
    if (!field.Geometry)
        return RectangleBorderDistance(field, position) < field.Range;
    const ExactRange range(field.Range);
    if (EdgesOf(field, OneCell).NearByEveryEdge(position, range))
        return true;
    const auto& mask = field.Geometry->Mask;
    return mask && InMask(*mask, position) && NearBlackAround(*mask, position, range);
}

std::vector<bool> BorderBand(const FieldTruth& field, std::span<const NodePosition> nodes)
{
    // Bytes, not bits, while the threads write: each flag is its own object.
    std::vector<unsigned char> flags(nodes.size());
    const auto count = static_cast<std::int64_t>(nodes.size());
    if (!field.Geometry) {
#pragma omp parallel for schedule(static)
        for (std::int64_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            flags[at] = RectangleBorderDistance(field, nodes[at]) < field.Range;
        }
    } else {
        // Cells one range wide: a node looks at the cells next to its own.
        const SceneEdges edges = EdgesOf(field, field.Range);
        const ExactRange range(field.Range);
        const auto& mask = field.Geometry->Mask;
        // A floor plan's distances are made once, for every pixel, when its band is asked for.
        const std::optional<MaskDistance> black = mask ? std::optional<MaskDistance>(std::in_place, *mask) : std::nullopt;
#pragma omp parallel for schedule(static)
        for (std::int64_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const NodePosition& node = nodes[at];
            flags[at] = edges.Near(node, range) || (black && InMask(*mask, node) && NearBlack(*black, node, range));
        }
    }
    return std::vector<bool>(flags.begin(), flags.end());
}
