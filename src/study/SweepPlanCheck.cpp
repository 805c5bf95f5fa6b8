/*
 * Turns the text of a sweep's degrees into numbers and refuses plans that cannot run, reporting
 * faults as a SweepPlanError that carries the field. ParseDegreeSteps splits at commas and expands
 * each part on its own, holding the total to the limit as it grows. CheckSweepPlan works on a
 * finished plan, from plain bounds to the tests that rely on them: the α-boundary and the
 * reachable degrees come last because they use a range and a node count already checked.
 */
#include "study/SweepPlanCheck.h"

#include "model/TextParts.h"
#include "sweep/Calibration.h"
#include "truth/AlphaBoundary.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

SweepPlanError DegreesError(const std::string& reason) { return SweepPlanError(PlanField::Degrees, reason); }

// The numbers between the colons, each positive and finite.
std::vector<double> PositiveParts(const std::string& text)
{
    std::vector<double> parts;
    for (const std::string& part : TextParts(text, ':')) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must use up its whole part, so "6x" is refused. from_chars also reads "inf"
        // and "nan", which the finiteness test turns away.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || !std::isfinite(value) || value <= 0)
            throw DegreesError("expected FROM:TO:STEP or one degree, all positive, not " + text);
        parts.push_back(value);
    }
    return parts;
}

std::string NumberText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void CheckAtLeast(long long value, long long least, PlanField field)
{
    if (value < least)
        throw SweepPlanError(field, "it must be at least " + std::to_string(least) + ", not " + std::to_string(value));
}

void CheckDegrees(const std::vector<double>& degrees)
{
    if (degrees.empty())
        throw DegreesError("at least one degree is needed");
    CheckDegreeCount(degrees.size());
    for (const double degree : degrees)
        if (!std::isfinite(degree) || degree <= 0)
            throw DegreesError("a degree must be a positive number, not " + NumberText(degree));
}

// One part of the degrees' text: one degree, or FROM:TO:STEP.
std::vector<double> DegreesOfPart(const std::string& text)
{
    const std::vector<double> parts = PositiveParts(text);
    if (parts.size() == 1)
        return parts;
    if (parts.size() != 3)
        throw DegreesError("expected FROM:TO:STEP or one degree, not " + text);
    if (parts[1] < parts[0])
        throw DegreesError("expected FROM:TO:STEP with FROM <= TO, not " + text);
    // The small addition absorbs rounding in the division: for 0.1:0.3:0.1 the quotient comes out
    // just under 2, and the plain floor would lose 0.3. A TO that is off the steps is not reached:
    // 6:10:3 gives 6 and 9.
    const double steps = std::floor((parts[1] - parts[0]) / parts[2] + 1e-9);
    // Tested before the cast to long, which a quotient overflowing to infinity would make
    // undefined. Up to 9999 steps pass, which is 10000 degrees with FROM.
    if (!(steps < static_cast<double>(MostSweepDegrees)))
        throw DegreesError("at most " + std::to_string(MostSweepDegrees) + " degrees, not " + text);
    std::vector<double> degrees;
    // For 6:30:2 there are 12 steps and so 13 degrees, k running from 0 to 12.
    for (long k = 0; k <= static_cast<long>(steps); ++k)
        degrees.push_back(parts[0] + static_cast<double>(k) * parts[2]);
    return degrees;
}

}  // namespace

std::vector<double> ParseDegreeSteps(const std::string& text)
{
    const std::vector<std::string> parts = TextParts(text, ',');
    std::vector<double> degrees;
    for (const std::string& part : parts) {
        std::vector<double> more;
        try {
            more = DegreesOfPart(part);
        } catch (const SweepPlanError& error) {
            // A lone part is the whole text, which its message needs no reminder of; among
            // several, the full text is added to show where the part stood.
            if (parts.size() == 1)
                throw;
            throw DegreesError(std::string(error.what()) + ", in " + text);
        }
        degrees.insert(degrees.end(), more.begin(), more.end());
        // Checked after every part, so the list exceeds the limit by at most one part's degrees
        // before it is refused. Repeated degrees are kept and counted.
        if (degrees.size() > MostSweepDegrees)
            throw DegreesError("at most " + std::to_string(MostSweepDegrees) + " degrees, not " + text);
    }
    return degrees;
}

void CheckDegreeCount(std::size_t count)
{
    if (count > MostSweepDegrees)
        throw DegreesError("at most " + std::to_string(MostSweepDegrees) + " degrees, not " + std::to_string(count));
}

void CheckSweepPlan(const SweepPlan& plan)
{
    CheckDegrees(plan.Degrees);
    CheckAtLeast(plan.Seeds, 1, PlanField::Seeds);
    CheckAtLeast(plan.Nodes, 2, PlanField::Nodes);
    if (plan.Nodes > MostSweepNodes)
        throw SweepPlanError(PlanField::Nodes, "it must be at most " + std::to_string(MostSweepNodes) + ", not " +
                                                   std::to_string(plan.Nodes));
    CheckAtLeast(plan.Holes, 0, PlanField::Holes);
    if (!std::isfinite(plan.Range) || plan.Range <= 0)
        throw SweepPlanError(PlanField::Range, "it must be a positive number of pixels, not " + NumberText(plan.Range));
    // Widened before multiplying: 10000 degrees of 1000000 seeds are 10^10 networks, more than 32
    // bits hold.
    const auto networks = static_cast<long long>(plan.Degrees.size()) * plan.Seeds;
    if (networks > MostSweepNetworks)
        throw SweepPlanError(PlanField::Grid, "the grid of " + std::to_string(networks) + " networks is larger than " +
                                                  std::to_string(MostSweepNetworks) + "; split it into several sweeps");
    // The networks are scored against their α-boundary at the range.
    try {
        // Built just for the exception its constructor may throw, which is passed on as a fault of
        // the range.
        AlphaBoundary{plan.Range};
    } catch (const std::invalid_argument& error) {
        throw SweepPlanError(PlanField::Range, error.what());
    }
    // The first degree out of reach ends the check, so later ones go unreported.
    for (const double degree : plan.Degrees)
        if (const std::optional<std::string> why = WhyUnreachable(degree, plan.Nodes, plan.Range))
            throw DegreesError(*why);
}
