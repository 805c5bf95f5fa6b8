#pragma once

#include "sweep/SweepPlan.h"
#include "sweep/SweepRun.h"
#include "sweep/SweepStop.h"

#include <pybind11/pybind11.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The arguments of a plan of generated networks that tarvolen.sweep and
// tarvolen.train share, read and checked as the command reads and checks
// its options, with its messages under the arguments' names.

// A bound of the command's options.
inline constexpr int MostPythonThreads = 1024;

// The target degrees: "FROM:TO:STEP" or one degree as the command takes
// them, one number, or any iterable of numbers; refused, as the command
// refuses them, before a grid too large is made. ValueError naming `degrees`.
std::vector<double> DegreesOf(const pybind11::handle& degrees);

// What the command checks before any network, so that the work does not
// fail half-way for a degree it could never give; and the threads, from 0
// to MostPythonThreads. ValueError naming the argument at fault, the
// grid's as a whole under `work` ("sweep").
void CheckPlanArguments(const SweepPlan& plan, int threads, const std::string& work);

// The plan's field, as the command takes --scene and --mask. A scene places
// its own obstacles, and a fixed field chooses its node count (`who`, "the
// sweep", chooses it), so neither `holes` nor `nodes` may then be given.
void PlaceInScene(SweepPlan& plan, const pybind11::object& scene, const pybind11::object& mask,
                  const std::optional<int>& nodes, const std::optional<int>& holes, const std::string& who);

// The caller's progress(done, total) as the work's, called with the GIL
// taken. What it raises is kept in `raised` and stops the work: no network
// starts after it, and it is called no more. TypeError for what is neither
// None nor callable.
SweepProgress ProgressOf(const std::shared_ptr<pybind11::object>& progress, SweepStop& stop, std::exception_ptr& raised);

// Runs `work` on its own thread while Ctrl-C is listened for; what the
// progress callable raised comes first, whatever else the stopped work threw.
void RunTelling(SweepStop& stop, const std::exception_ptr& raised, const std::function<void()>& work);
