#include "model/CircularHole.h"

#include <cstdint>

bool CircularHole::Contains(const NodePosition& position) const
{
    // 64-bit: the area may be as wide as an int allows.
    const std::int64_t dx = std::int64_t{position.X} - CentreX;
    const std::int64_t dy = std::int64_t{position.Y} - CentreY;
    return dx * dx + dy * dy <= std::int64_t{Radius} * Radius;
}
