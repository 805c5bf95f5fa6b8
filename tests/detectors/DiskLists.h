#pragma once

#include "model/NodePosition.h"

#include <vector>

// Each node's neighbours, ascending: the nodes strictly closer than `range`, from every pair.
inline std::vector<std::vector<int>> DiskLists(const std::vector<NodePosition>& positions, double range)
{
    std::vector<std::vector<int>> lists(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = 0; j < positions.size(); ++j) {
            const double dx = positions[i].X - positions[j].X, dy = positions[i].Y - positions[j].Y;
            if (i != j && dx * dx + dy * dy < range * range)
                lists[i].push_back(static_cast<int>(j));
        }
    return lists;
}
