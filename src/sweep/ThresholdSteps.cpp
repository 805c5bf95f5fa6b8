#include "sweep/ThresholdSteps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

std::string ThresholdText(double threshold)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", ThresholdDigits, threshold);
    return text;
}

namespace {

double Rounded(double value) { return std::strtod(ThresholdText(value).c_str(), nullptr); }

}  // namespace

std::vector<double> ThresholdSteps(double from, double to, double step)
{
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
        throw std::invalid_argument("FROM, TO and STEP must be finite numbers");
    if (from <= 0.0)
        throw std::invalid_argument("FROM must be above 0: a threshold τ is positive");
    if (from > to)
        throw std::invalid_argument("FROM must not be above TO");
    if (step <= 0.0)
        throw std::invalid_argument("STEP must be above 0");
    // Steps counted, not summed, so that small steps do not drift past TO.
    const double steps = std::floor((to - from) / step + 1e-9);
    if (!(steps < static_cast<double>(MostCurveThresholds)))
        throw std::invalid_argument("at most " + std::to_string(MostCurveThresholds) + " thresholds");
    std::vector<double> thresholds;
    for (int k = 0; k <= static_cast<int>(steps); ++k) {
        const double threshold = Rounded(from + static_cast<double>(k) * step);
        // curve.csv writes the threshold as this rounding does: two thresholds it writes alike would be two
        // curves' points that no reader could tell apart.
        if (!thresholds.empty() && threshold == thresholds.back())
            throw std::invalid_argument("STEP is too small for the thresholds' " + std::to_string(ThresholdDigits) +
                                        " significant digits (" + ThresholdText(threshold) + " would come twice)");
        thresholds.push_back(threshold);
    }
    return thresholds;
}
