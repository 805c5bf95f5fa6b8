#pragma once

#include "model/CircularHole.h"

#include <cstdint>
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
};
