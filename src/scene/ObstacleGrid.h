#pragma once

#include "model/NodePosition.h"
#include "scene/Scene.h"

#include <cstdint>
#include <span>
#include <vector>

// The obstacles of a scene bucketed by their bounding boxes in square cells
// over the field, so that a position looks only at those whose boxes hold
// its cell: about as cheap among a thousand obstacles as among a few.
class ObstacleGrid {
public:
    explicit ObstacleGrid(const Scene& scene);

    // Whether some obstacle holds the position, inside or on its edge.
    bool AnyContains(const NodePosition& position) const;

private:
    std::span<const std::uint32_t> CellAt(const NodePosition& position) const;

    const std::vector<Obstacle>& obstacles_;
    int cell_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellObstacles_;
};
