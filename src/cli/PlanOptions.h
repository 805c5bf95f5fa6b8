#pragma once

#include "study/SceneChoice.h"
#include "study/SweepPlanCheck.h"
#include "sweep/SweepPlan.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

// The options of a plan of generated networks, one for every target degree
// and seed, that "sweep" and "train" share: the same words, checks and messages.

// A bound that keeps a mistyped command from filling the thread table.
inline constexpr int MostThreads = 1024;

// The option a fault of the plan is in, as the command names it; `command` for the grid as a whole.
std::string OptionOf(PlanField field, const std::string& command);

// --degrees FROM:TO:STEP.
CLI::Option* AddDegreesOption(CLI::App& command, SweepPlan& plan);

// --seeds (described by `seedsHelp`), --nodes, --holes and --range; each of
// --nodes and --holes given is named in `fieldOptionsGiven`, which a scene may refuse.
void AddFieldOptions(CLI::App& command, SweepPlan& plan, const std::string& seedsHelp,
                     std::vector<std::string>& fieldOptionsGiven);

// --scene and --mask, whose help says that `who` ("the sweep") chooses the node count of a fixed field.
void AddSceneOptions(CLI::App& command, SceneRequest& scene, const std::string& who);

// The plan in its scene: a scene places its own obstacles (Holes 0), and a
// fixed field also chooses its node count. Throws OptionConflict for
// --holes with a scene, or --nodes with a fixed field; StudyError (under
// `command`) for a scene that cannot be read.
SweepPlan PlanInScene(const SweepPlan& plan, const SceneRequest& scene, const std::vector<std::string>& fieldOptionsGiven,
                      const std::string& command, const std::string& who);

// Refuses a plan that cannot run before any network: a range the
// α-boundary's test cannot take is the bad command line it is
// (OptionConflict), the other faults a StudyError under their option, the
// grid's under `command`.
void CheckPlanOptions(const SweepPlan& plan, const std::string& command);
