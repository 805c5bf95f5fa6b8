#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

// (x1 - x2)^2 + (y1 - y2)^2 for any 32-bit coordinates without overflow: the
// differences are formed in 64 bits, the squares in unsigned 64 bits, and
// their sum in long double, whose 64-bit mantissa holds each square exactly.
// The sum is exact below 2^64, far beyond any range a network uses.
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

// The same relation as OutOfRange, negated and precomputed for one range: for
// an integer squared distance d, d < r * r exactly when d < ceil(r * r), so
// the common case needs only integer arithmetic.
class WithinRange {
public:
    explicit WithinRange(double range) : range_(range)
    {
        const long double limit = static_cast<long double>(range) * range;
        integer_ = limit <= static_cast<long double>(std::uint64_t{1} << 62);
        limit_ = integer_ ? static_cast<std::uint64_t>(std::ceil(limit)) : 0;
    }

    bool operator()(int x1, int y1, int x2, int y2) const
    {
        const std::int64_t dx = static_cast<std::int64_t>(x1) - x2;
        const std::int64_t dy = static_cast<std::int64_t>(y1) - y2;
        constexpr std::int64_t exact = std::int64_t{1} << 31;
        if (!integer_ || dx >= exact || dx <= -exact || dy >= exact || dy <= -exact)
            return !OutOfRange(x1, y1, x2, y2, range_);
        const auto d = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
        return d < limit_;
    }

    // Whether d < Limit() decides the test for an integer squared distance d.
    bool Integer() const { return integer_; }
    std::uint64_t Limit() const { return limit_; }

private:
    double range_;
    bool integer_ = false;
    std::uint64_t limit_ = 0;
};
