#pragma once

#include "generate/Xoshiro256StarStar.h"

#include <cstdint>

// A whole number in [0, bound), every value equally likely, bound >= 1.
// Lemire's multiply-shift on the upper 32 bits of a draw, redrawing the few
// products that would favour low values; bound fits 32 bits by its type.
std::uint32_t UniformBelow(Xoshiro256StarStar& random, std::uint32_t bound);
