#include "scene/ExactRange.h"

#include "scene/WideUnsigned.h"

#include <cmath>

namespace {

// Within ±2^30 no two points lie 2^33 apart, and no distance other than zero
// is below 2^-40: a segment's is at least 2^-31, a circle's at least about
// 1 / (4 · 2^30).
constexpr int FarExponent = 33;
constexpr int NearExponent = -40;

}  // namespace

ExactRange::ExactRange(double range) : value_(range)
{
    if (!(range > 0.0))
        kind_ = Kind::Nothing;
    else if (range >= std::ldexp(1.0, FarExponent))
        kind_ = Kind::Everything;
    else if (range < std::ldexp(1.0, NearExponent))
        kind_ = Kind::ZeroOnly;
    else {
        int exponent = 0;
        const double fraction = std::frexp(range, &exponent);
        kind_ = Kind::Scaled;
        mantissa_ = static_cast<UInt128>(std::ldexp(fraction, 53));
        scale_ = 53 - exponent;  // between 20 and 93
    }
}

bool ExactRange::Above(UInt128 numerator, UInt128 denominator) const
{
    switch (kind_) {
    case Kind::Nothing:
        return false;
    case Kind::Everything:
        return true;
    case Kind::ZeroOnly:
        return numerator == 0;
    case Kind::Scaled:
        break;
    }
    // N / L < M^2 / 2^2F  <=>  N · 2^2F < M^2 · L
    return WideUnsigned::Shifted(numerator, 2 * scale_) < WideUnsigned::Product(mantissa_ * mantissa_, denominator);
}

bool ExactRange::AboveCircle(UInt128 squaredCentre, UInt128 radius) const
{
    switch (kind_) {
    case Kind::Nothing:
        return false;
    case Kind::Everything:
        return true;
    case Kind::ZeroOnly:
        return squaredCentre == radius * radius;
    case Kind::Scaled:
        break;
    }
    // r - R < sqrt(D) < r + R, each side times 2^F: P < sqrt(D) · 2^F < Q.
    const WideUnsigned scaledCentre = WideUnsigned::Shifted(squaredCentre, 2 * scale_);
    const UInt128 scaledRadius = radius << scale_;
    const UInt128 outer = scaledRadius + mantissa_;
    if (!(scaledCentre < WideUnsigned::Product(outer, outer)))
        return false;
    if (scaledRadius < mantissa_)
        return true;  // r - R is below zero
    // At r - R = 0 this asks for D above zero: the centre itself lies r away.
    const UInt128 inner = scaledRadius - mantissa_;
    return WideUnsigned::Product(inner, inner) < scaledCentre;
}
