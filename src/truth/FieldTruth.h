#pragma once

#include "model/CircularHole.h"
#include "scene/Scene.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a generated network was made from: the field, its holes and the
// range it is meant for. Nodes lie at whole pixels of [0, Width) x [0, Height)
// outside every hole.
struct FieldTruth {
    int Width = 0;
    int Height = 0;
    double Range = 0.0;
    std::vector<CircularHole> Holes;
    std::uint64_t Seed = 0;
    // The scene the network was placed in, when it was not the rectangle
    // with Holes alone.
    std::optional<Scene> Geometry;
};
