#include "generate/UniformUnit.h"

#include <cmath>

double UniformUnit(Xoshiro256StarStar& random)
{
    // ldexp scales by a power of two: exact, unlike a division by 2^53 written as a decimal.
    return std::ldexp(static_cast<double>(random.Next() >> 11), -53);
}
