#pragma once

#include "generate/Xoshiro256StarStar.h"

// Two independent standard normal numbers.
struct GaussianPair {
    double First = 0.0;
    double Second = 0.0;
};

// Marsaglia's polar method: u = 2a - 1 and v = 2b - 1 from two UniformUnit
// draws a then b, drawn again while s = u² + v² is 0 or at least 1; then
// f = sqrt(-2 ExactLogarithm(s) / s) and the pair (u f, v f). Only exact
// operations and sqrt, so a seed gives the same pair on every machine.
GaussianPair DrawGaussianPair(Xoshiro256StarStar& random);
