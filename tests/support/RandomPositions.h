#pragma once

#include "model/NodePosition.h"

#include <cstdint>
#include <vector>

// `count` positions drawn uniformly over the whole pixels of a square of
// `side`, X before Y, from std::mt19937 seeded with `seed`: the same
// positions on every machine.
std::vector<NodePosition> UniformPositions(std::uint32_t seed, int count, int side);
