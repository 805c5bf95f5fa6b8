#pragma once

#include "model/NodePosition.h"

#include <algorithm>
#include <cstdint>

// The sign of the turn from a to b to p: twice the signed area of the
// triangle, in 64 bits since pixel coordinates fit 32.
inline std::int64_t Turn(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return (std::int64_t{b.X} - a.X) * (std::int64_t{p.Y} - a.Y) - (std::int64_t{b.Y} - a.Y) * (std::int64_t{p.X} - a.X);
}

// Whether p lies on the segment from a to b, its ends included.
inline bool OnSegment(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return Turn(a, b, p) == 0 && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) &&
           std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
}

// Whether the edge from a to b crosses the ray from p towards +x: one end
// above p and one at or below it (so that a vertex on the ray is counted
// once), the crossing right of p. For p on no edge, an odd count of
// crossings over a polygon's edges puts it inside.
inline bool CrossesRayRight(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return (a.Y > p.Y) != (b.Y > p.Y) && (Turn(a, b, p) > 0) == (b.Y > a.Y);
}
