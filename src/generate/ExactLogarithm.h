#pragma once

// The natural logarithm of a finite positive x, from +, -, x, / and the
// exact frexp alone, so that it gives the same bits on every machine (the
// standard library's std::log may differ in the last bit between them).
// Within a few units in the last place of the true value.
double ExactLogarithm(double x);
