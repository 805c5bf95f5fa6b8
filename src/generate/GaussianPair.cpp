/*
 * Tries random points until one falls inside the unit circle, so the number of draws a call takes
 * from the generator varies.
 */
#include "generate/GaussianPair.h"

#include "generate/ExactLogarithm.h"
#include "generate/UniformUnit.h"

#include <cmath>

GaussianPair DrawGaussianPair(Xoshiro256StarStar& random)
{
    for (;;) {
        const double u = 2.0 * UniformUnit(random) - 1.0;
        const double v = 2.0 * UniformUnit(random) - 1.0;
        const double s = u * u + v * v;
        // Zero would be divided by, and above 1 the root would be of a negative number.
        if (s > 0.0 && s < 1.0) {
            const double factor = std::sqrt(-2.0 * ExactLogarithm(s) / s);
            return {u * factor, v * factor};
        }
    }
}
