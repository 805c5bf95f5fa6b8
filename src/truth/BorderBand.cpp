#include "truth/BorderBand.h"

#include "scene/SceneEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

}  // namespace

double BorderDistance(const FieldTruth& field, const NodePosition& position)
{
    if (!field.Geometry)
        return RectangleBorderDistance(field, position);
    double distance = EdgesOf(field, OneCell).NearestByEveryEdge(position).Distance;
    // MASK: distance = std::min(distance, the mask's distance to its nearest black pixel (scene/MaskDistance));
    return distance;
}

bool InBorderBand(const FieldTruth& field, const NodePosition& position)
{
    if (!field.Geometry)
        return RectangleBorderDistance(field, position) < field.Range;
    return EdgesOf(field, OneCell).NearByEveryEdge(position, ExactRange(field.Range));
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
#pragma omp parallel for schedule(static)
        for (std::int64_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            flags[at] = edges.Near(nodes[at], range);
        }
    }
    return std::vector<bool>(flags.begin(), flags.end());
}
