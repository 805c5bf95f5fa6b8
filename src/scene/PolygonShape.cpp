#include "scene/PolygonShape.h"

#include "scene/PlaneTurn.h"

#include <algorithm>
#include <cstdint>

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
