#pragma once

#include <cstddef>
#include <optional>

struct ConfidenceInterval {
    double Low = 0.0;
    double High = 0.0;
};

// The normal quantile of a two-sided 95 % interval.
inline constexpr double Z95 = 1.959963984540054;

// A share of `Of` trials that are hits. With no trials it has no value and
// no interval: absent, never 0.
struct Proportion {
    std::size_t Hits = 0;
    std::size_t Of = 0;

    std::optional<double> Value() const;
    // The Wilson score interval, which stays within [0, 1] and is sound for
    // small counts and for shares of 0 or 1.
    std::optional<ConfidenceInterval> Interval(double z = Z95) const;
};
