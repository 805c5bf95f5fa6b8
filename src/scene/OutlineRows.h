#pragma once

#include "model/NodePosition.h"

#include <cstdint>
#include <vector>

// A polygon's edges bucketed by bands of rows, so that whether a position
// lies inside or on it looks only at the edges whose rows reach its own:
// the others neither cross its ray nor hold it. The same answer as
// PolygonShape::Contains, which is what it must agree with.
class OutlineRows {
public:
    explicit OutlineRows(const std::vector<NodePosition>& vertices);

    bool Contains(const NodePosition& position) const;

private:
    std::vector<NodePosition> vertices_;
    int firstRow_ = 0;
    int bandHeight_ = 1;
    // The edges (by their first vertex) of band b: edges_[bandStart_[b] .. bandStart_[b + 1]).
    std::vector<std::uint32_t> bandStart_;
    std::vector<std::uint32_t> edges_;
};
