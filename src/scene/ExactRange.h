#pragma once

#include "scene/WholeNumbers.h"

// A range, held so that "a distance below it" is decided exactly for the
// distances of whole-pixel geometry: the square root of a fraction of whole
// numbers (a segment) or |sqrt(D) - r| for whole D and r (a circle). The
// range is a double, M · 2^-F with M and F whole, so each test is a
// comparison of whole numbers. Coordinates and radii are within ±2^30.
class ExactRange {
public:
    explicit ExactRange(double range);

    // sqrt(numerator / denominator) < range, for a denominator above zero.
    bool Above(UInt128 numerator, UInt128 denominator) const;
    // |sqrt(squaredCentre) - radius| < range.
    bool AboveCircle(UInt128 squaredCentre, UInt128 radius) const;

    double Value() const { return value_; }

private:
    // Ranges past every distance of the plane, and below every distance
    // other than zero, are decided without arithmetic.
    enum class Kind { Nothing, ZeroOnly, Scaled, Everything };
    Kind kind_ = Kind::Nothing;
    double value_ = 0.0;
    UInt128 mantissa_ = 0;  // M
    int scale_ = 0;                   // F: range = M / 2^F
};
