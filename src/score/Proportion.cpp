#include "score/Proportion.h"

#include <algorithm>
#include <cmath>

std::optional<double> Proportion::Value() const
{
    if (Of == 0)
        return std::nullopt;
    return static_cast<double>(Hits) / static_cast<double>(Of);
}

std::optional<ConfidenceInterval> Proportion::Interval(double z) const
{
    if (Of == 0)
        return std::nullopt;
    const double n = static_cast<double>(Of);
    const double p = static_cast<double>(Hits) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // The bounds hold the share itself: at 0 and 1 the subtraction cancels
    // and would otherwise leave a bound a rounding error off it.
    return ConfidenceInterval{std::max(0.0, std::min(p, centre - half)), std::min(1.0, std::max(p, centre + half))};
}
