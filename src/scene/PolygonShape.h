#pragma once

#include "model/NodePosition.h"

#include <vector>

// A simple polygon of whole-pixel vertices, concave or not, in either
// orientation; the last vertex joins the first.
struct PolygonShape {
    std::vector<NodePosition> Vertices;

    // True for a position inside the polygon or on its edge. Exact: the
    // crossings and the edge test are sums of products of whole numbers.
    bool Contains(const NodePosition& position) const;
    // True for a position on one of its edges.
    bool OnEdge(const NodePosition& position) const;

    friend bool operator==(const PolygonShape&, const PolygonShape&) = default;
};
