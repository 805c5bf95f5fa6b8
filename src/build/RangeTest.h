#pragma once

#include <cstdint>
#include <cstdlib>

// (x1 - x2)^2 + (y1 - y2)^2, exact for any 32-bit coordinates: the differences
// are formed in 64 bits and the squares in unsigned 64 bits, and their sum in
// long double, whose 64-bit mantissa holds each square exactly.
inline long double SquaredDistance(int x1, int y1, int x2, int y2)
{
    const auto dx = static_cast<std::uint64_t>(std::llabs(static_cast<std::int64_t>(x1) - x2));
    const auto dy = static_cast<std::uint64_t>(std::llabs(static_cast<std::int64_t>(y1) - y2));
    return static_cast<long double>(dx * dx) + static_cast<long double>(dy * dy);
}

// True unless range squared is strictly greater than the squared distance.
inline bool OutOfRange(int x1, int y1, int x2, int y2, double range)
{
    const long double limit = static_cast<long double>(range) * range;
    return !(limit > SquaredDistance(x1, y1, x2, y2));
}
