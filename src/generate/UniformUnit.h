#pragma once

#include "generate/Xoshiro256StarStar.h"

// A double in [0, 1): the upper 53 bits of one draw times 2^-53, every value
// a multiple of 2^-53 and exact, so the same on every machine.
double UniformUnit(Xoshiro256StarStar& random);
