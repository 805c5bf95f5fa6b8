/*
 * Tests a position against a polygon by walking its edges, the last vertex wrapping round to the
 * first. With no vertices both loops are skipped, and the answer is false.
 */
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
        // This comes before the crossing count, whose parity means nothing for a position on an
        // edge.
        if (OnSegment(a, b, position))
            return true;
        if (CrossesRayRight(a, b, position))
            inside = !inside;
    }
    return inside;
}
