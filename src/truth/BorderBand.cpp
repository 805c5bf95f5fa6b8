#include "truth/BorderBand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

}  // namespace

double BorderDistance(const FieldTruth& field, const NodePosition& position)
{
    double distance = EdgeDistance(field, position);
    for (const CircularHole& hole : field.Holes)
        distance = std::min(distance, HoleEdgeDistance(hole, position));
    return distance;
}

std::vector<bool> BorderBand(const FieldTruth& field, std::span<const NodePosition> nodes)
{
    std::vector<bool> band(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        band[i] = BorderDistance(field, nodes[i]) < field.Range;
    return band;
}
