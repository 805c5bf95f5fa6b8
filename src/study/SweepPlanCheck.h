#pragma once

#include "sweep/SweepPlan.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// The option of a sweep's plan a fault is in: each front end names it its
// own way (the command "--degrees", Python "degrees"); Grid is the plan as
// a whole.
enum class PlanField { Degrees, Seeds, Nodes, Holes, Range, Grid };

// A plan a sweep cannot run, refused before any network: what() is the
// reason, without the field's name.
class SweepPlanError : public std::invalid_argument {
public:
    SweepPlanError(PlanField field, const std::string& reason) : std::invalid_argument(reason), field_(field) {}

    PlanField Field() const { return field_; }

private:
    PlanField field_;
};

// Bounds that keep a mistyped plan from filling the memory before the first network.
inline constexpr std::size_t MostSweepDegrees = 10000;
inline constexpr int MostSweepNodes = 100000000;

// "FROM:TO:STEP", both ends included, or one degree, all positive, or
// such parts comma-separated ("6:30:2,45,80"), their degrees in turn; steps
// counted, not summed, so that 0.1 steps do not drift past TO. A grid of
// more than MostSweepDegrees is refused before any is made. Throws
// SweepPlanError for Degrees.
std::vector<double> ParseDegreeSteps(const std::string& text);

// Throws SweepPlanError for Degrees when `count` degrees are more than MostSweepDegrees.
void CheckDegreeCount(std::size_t count);

// Refuses a plan that cannot run, so that a sweep does not fail half-way
// for a degree it could never give: no degrees or too many, one that is not
// positive, fewer than one seed, fewer than two nodes or more than
// MostSweepNodes, fewer than no holes, a range that is no distance, a grid
// of more than MostSweepNetworks, a range the α-boundary's exact test
// cannot take, and a degree no field of the plan's nodes can give. Throws
// SweepPlanError naming the field at fault.
void CheckSweepPlan(const SweepPlan& plan);
