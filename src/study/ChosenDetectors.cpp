/*
 * Parses detector names into choices and writes those choices into a sweep plan, taken by value
 * and returned changed.
 */
#include "study/ChosenDetectors.h"

#include "study/DetectorModels.h"

std::vector<DetectorChoice> ChooseDetectors(const std::vector<std::string>& names)
{
    std::vector<DetectorChoice> choices;
    choices.reserve(names.size());
    for (const std::string& name : names)
        choices.push_back(ParseDetectorChoice(name));
    return choices;
}

SweepPlan PlanJudgedBy(SweepPlan plan, std::span<const DetectorChoice> detectors)
{
    // Whatever detectors the plan named before are replaced, not added to.
    plan.Detectors.clear();
    for (const DetectorChoice& choice : detectors)
        plan.Detectors.push_back(choice.Text);
    plan.DetectorModels = DetectorModelDigests(detectors);
    return plan;
}
