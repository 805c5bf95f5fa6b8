#include "generate/ExactLogarithm.h"

#include <cmath>

namespace {

// ln 2 and 1/sqrt(2), the doubles nearest them.
constexpr double Ln2 = 0.6931471805599453094;
constexpr double HalfRoot2 = 0.7071067811865475244;

// 2 atanh(t) = ln((1 + t) / (1 - t)) by its series, t² at most 0.0295: the
// terms up to t^27 leave less than 2^-60 of the sum.
double TwiceAtanh(double t)
{
    const double t2 = t * t;
    double sum = 1.0 / 27.0;
    for (int k = 25; k >= 1; k -= 2)
        sum = 1.0 / k + t2 * sum;
    return 2.0 * t * sum;
}

}  // namespace

double ExactLogarithm(double x)
{
    // x = m · 2^e with m in [1/sqrt 2, sqrt 2): ln x = e ln 2 + ln m.
    int exponent = 0;
    double mantissa = std::frexp(x, &exponent);
    if (mantissa < HalfRoot2) {
        mantissa *= 2.0;
        --exponent;
    }
    const double t = (mantissa - 1.0) / (mantissa + 1.0);
    return static_cast<double>(exponent) * Ln2 + TwiceAtanh(t);
}
