#pragma once

#include <string>
#include <vector>

// The most thresholds one curve may hold: each costs a pass over every
// judged node of every network.
inline constexpr int MostCurveThresholds = 1000;

// The significant digits a threshold is given and written with.
inline constexpr int ThresholdDigits = 12;

// The threshold as curve.csv writes it: "%.12g".
std::string ThresholdText(double threshold);

// The thresholds FROM, FROM + STEP, ... up to TO (included when a whole
// number of steps reaches it), each rounded to 12 significant digits so that
// 0.1 steps give 0.3 and not 0.30000000000000004. Throws
// std::invalid_argument saying what is wrong: a bound or step that is not a
// finite number, FROM not above 0, FROM above TO, STEP not above 0, more
// than MostCurveThresholds thresholds, or a STEP so small that two
// thresholds round to the same text.
std::vector<double> ThresholdSteps(double from, double to, double step);
