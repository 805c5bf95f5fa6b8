/*
 * Draws test positions from a generator local to the call, so earlier calls do not affect the
 * result.
 */
#include "support/RandomPositions.h"

#include <random>

std::vector<NodePosition> UniformPositions(std::uint32_t seed, int count, int side)
{
    std::mt19937 random(seed);
    // Both bounds are inclusive: a side of 10 gives 0 to 9, and side must be at least 1.
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    std::vector<NodePosition> positions;
    positions.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x = coordinate(random);
        positions.push_back({x, coordinate(random)});
    }
    return positions;
}
