#include "scene/PolygonShape.h"

#include <algorithm>
#include <cstdint>

namespace {

// The sign of the turn from a to b to p: twice the signed area, in 64 bits
// since pixel coordinates fit 32.
std::int64_t Turn(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return (std::int64_t{b.X} - a.X) * (std::int64_t{p.Y} - a.Y) - (std::int64_t{b.Y} - a.Y) * (std::int64_t{p.X} - a.X);
}

bool OnSegment(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return Turn(a, b, p) == 0 && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
           std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
}

}  // namespace

bool PolygonShape::OnEdge(const NodePosition& position) const
{
    const std::size_t n = Vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (OnSegment(Vertices[i], Vertices[(i + 1) % n], position))
            return true;
    }
    return false;
}

bool PolygonShape::Contains(const NodePosition& position) const
{
    const std::size_t n = Vertices.size();
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const NodePosition& a = Vertices[i];
        const NodePosition& b = Vertices[(i + 1) % n];
        if (OnSegment(a, b, position))
            return true;
        // A ray towards +x crosses edges with one end above p and one at or
        // below it; the half-open rule counts a vertex on the ray once.
        if ((a.Y > position.Y) != (b.Y > position.Y)) {
            const std::int64_t turn = Turn(a, b, position);
            if ((turn > 0) == (b.Y > a.Y))
                inside = !inside;
        }
    }
    return inside;
}
