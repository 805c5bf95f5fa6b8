/*
 * Looks for the first reason a vertex list is not a simple polygon, running the linear checks
 * before the test of edge pairs. The order matters: later checks rely on what earlier ones have
 * ruled out, and it decides which fault is reported when there are several.
 */
#include "scene/PolygonSimplicity.h"

#include "scene/PlaneTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

int Sign(std::int64_t value) { return (value > 0) - (value < 0); }

// p on the segment ab, given that the three are on one line.
bool WithinBox(const NodePosition& a, const NodePosition& b, const NodePosition& p)
{
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// The closed segments ab and cd share a point.
bool SegmentsMeet(const NodePosition& a, const NodePosition& b, const NodePosition& c, const NodePosition& d)
{
    // Opposite signs on both lines mean a proper crossing: for (0,0)-(4,4) and (0,4)-(4,0) the
    // turns are 16, -16, -16 and 16. A zero means an end lies on the other's line, and the box
    // test then tells whether it is on the segment.
    const int abc = Sign(Turn(a, b, c));
    const int abd = Sign(Turn(a, b, d));
    const int cda = Sign(Turn(c, d, a));
    const int cdb = Sign(Turn(c, d, b));
    if (abc * abd < 0 && cda * cdb < 0)
        return true;
    return (abc == 0 && WithinBox(a, b, c)) || (abd == 0 && WithinBox(a, b, d)) || (cda == 0 && WithinBox(c, d, a)) ||
           (cdb == 0 && WithinBox(c, d, b));
}

// The edge b..c turns straight back along a..b, so the two overlap.
bool FoldsBack(const NodePosition& a, const NodePosition& b, const NodePosition& c)
{
    // Negative when the second edge heads against the first: (0,0), (4,0), (2,0) gives -8, while
    // going on to (6,0) gives 8 and is no fault.
    const std::int64_t dot = (std::int64_t{b.X} - a.X) * (std::int64_t{c.X} - b.X) +
                             (std::int64_t{b.Y} - a.Y) * (std::int64_t{c.Y} - b.Y);
    return Turn(a, b, c) == 0 && dot < 0;
}

std::int64_t TwiceArea(const std::vector<NodePosition>& vertices)
{
    std::int64_t sum = 0;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const NodePosition& a = vertices[i];
        const NodePosition& b = vertices[(i + 1) % n];
        sum += std::int64_t{a.X} * b.Y - std::int64_t{b.X} * a.Y;
    }
    return sum;
}

}  // namespace

std::optional<std::string> PolygonFault(const std::vector<NodePosition>& vertices)
{
    const std::size_t n = vertices.size();
    if (n < 3)
        return "it has " + std::to_string(n) + " vertices, fewer than 3";
    for (std::size_t i = 0; i < n; ++i) {
        // Must precede FoldsBack, where an edge of no length gives a dot product of 0 and passes.
        if (vertices[i] == vertices[(i + 1) % n])
            return "its vertex " + std::to_string((i + 1) % n) + " repeats vertex " + std::to_string(i);
    }
    if (TwiceArea(vertices) == 0)
        return std::string("its area is zero");
    const auto at = [&vertices, n](std::size_t i) -> const NodePosition& { return vertices[i % n]; };
    for (std::size_t i = 0; i < n; ++i) {
        // The only test of neighbouring edges against each other, as the pair loop skips them.
        if (FoldsBack(at(i), at(i + 1), at(i + 2)))
            return "its edges " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " overlap";
    }
    // Edge i runs from vertex i to the next; neighbouring edges share a vertex and are not tested.
    for (std::size_t i = 0; i < n; ++i) {
        const NodePosition& a = at(i);
        const NodePosition& b = at(i + 1);
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last edge and edge 0 are neighbours too, sharing vertex 0.
            if (i == 0 && j == n - 1)
                continue;
            const NodePosition& c = at(j);
            const NodePosition& d = at(j + 1);
            // Boxes strictly apart cannot meet; boxes that merely touch still go to the full test.
            if (std::max(a.X, b.X) < std::min(c.X, d.X) || std::max(c.X, d.X) < std::min(a.X, b.X) ||
                std::max(a.Y, b.Y) < std::min(c.Y, d.Y) || std::max(c.Y, d.Y) < std::min(a.Y, b.Y))
                continue;
            if (SegmentsMeet(a, b, c, d))
                return "its edges " + std::to_string(i) + " and " + std::to_string(j) + " meet";
        }
    }
    return std::nullopt;
}
