#include "study/DegreeStepsText.h"

#include "detectors/DetectorCatalogue.h"
#include "study/SweepPlanCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Whether the text reads back as the degrees.
bool ReadsBackAs(const std::string& text, const std::vector<double>& degrees)
{
    try {
        return ParseDegreeSteps(text) == degrees;
    } catch (const SweepPlanError&) {
        return false;
    }
}

// Where the run of even steps that begins at `first` ends (its last place).
std::size_t EvenRunEnd(const std::vector<double>& degrees, std::size_t first)
{
    if (first + 1 >= degrees.size())
        return first;
    const double step = degrees[first + 1] - degrees[first];
    std::size_t last = first + 1;
    while (last + 1 < degrees.size() &&
           std::abs(degrees[last + 1] - degrees[last] - step) <= 1e-9 * std::max(1.0, std::abs(step)))
        ++last;
    return last;
}

// The part that begins at `first`: the grid of its whole run of even
// steps when that is three degrees or more and reads back, else the one
// degree. Sets `next` to the place after it.
std::string PartAt(const std::vector<double>& degrees, std::size_t first, std::size_t& next)
{
    next = first + 1;
    const std::size_t last = EvenRunEnd(degrees, first);
    if (last < first + 2)
        return ParameterText(degrees[first]);
    const std::vector<double> run(degrees.begin() + static_cast<std::ptrdiff_t>(first),
                                  degrees.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    std::string grid = DegreeGridText(run);
    if (grid.empty())
        return ParameterText(degrees[first]);
    next = last + 1;
    return grid;
}

}  // namespace

std::string DegreeGridText(const std::vector<double>& degrees)
{
    if (degrees.empty())
        return {};
    if (degrees.size() == 1)
        return ParameterText(degrees.front());
    const double step = degrees[1] - degrees[0];
    for (int digits = 1; digits <= 17 && step > 0; ++digits) {
        char stepText[40];
        std::snprintf(stepText, sizeof stepText, "%.*g", digits, step);
        const std::string text = ParameterText(degrees.front()) + ":" + ParameterText(degrees.back()) + ":" + stepText;
        if (ReadsBackAs(text, degrees))
            return text;
    }
    return {};
}

std::string DegreeStepsText(const std::vector<double>& degrees, std::size_t mostParts)
{
    if (std::string whole = DegreeGridText(degrees); !whole.empty())
        return whole;
    std::string text;
    std::size_t parts = 0;
    for (std::size_t first = 0; first < degrees.size() && parts < mostParts; ++parts) {
        std::size_t next = first;
        text += (text.empty() ? "" : ",") + PartAt(degrees, first, next);
        first = next;
    }
    return !degrees.empty() && ReadsBackAs(text, degrees) ? text : std::string();
}
