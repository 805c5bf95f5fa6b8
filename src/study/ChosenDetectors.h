#pragma once

#include "detectors/DetectorCatalogue.h"
#include "sweep/SweepPlan.h"

#include <span>
#include <string>
#include <vector>

// The detectors of a sweep are chosen once, when it starts: each name
// parsed and each model file read a single time. Every network and every
// curve of the sweep is judged by those choices and its record holds the
// digests of those models, so that a model file changed while the sweep
// runs changes nothing of it.

// The choices of the names, in their order. Throws DetectorChoiceError for
// a name the catalogue does not know, or a model file that cannot be read.
std::vector<DetectorChoice> ChooseDetectors(const std::vector<std::string>& names);

// The plan judged by the detectors chosen: their names (each choice's
// Text) and the digests of the models they read from files.
SweepPlan PlanJudgedBy(SweepPlan plan, std::span<const DetectorChoice> detectors);
