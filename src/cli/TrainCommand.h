#pragma once

#include "study/HopProfileFit.h"
#include "study/SceneChoice.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

// The "train" command line: the plan of the networks a hop-profile model is
// fitted on, and where the model goes.
struct TrainCommandOptions {
    HopProfileFitPlan Fit;
    std::string OutputPath;  // "-" for standard output
    // A line of progress on the error stream; chosen by the caller, for a terminal.
    bool Progress = false;
    // --scene and --mask: where the networks are placed.
    SceneRequest Scene;
    // The options a scene decides itself, when given: --holes, and --nodes for a fixed field.
    std::vector<std::string> FieldOptionsGiven;
};

// Train's default plan: the built-in model's degrees. Its seeds, further
// conditions and trees are those its file's first comment line gives.
inline constexpr const char* DefaultTrainDegrees = "6:30:2";
inline constexpr int DefaultTrainSeeds = 8;

CLI::App* AddTrainCommand(CLI::App& app, TrainCommandOptions& options);

// Fits the model on the plan's networks, writes its file whole (or to
// `out` for "-") and tells on `out` what was fitted and where it went (on
// `err` when the model went to `out`). Throws StudyError when the work cannot
// be done, OptionConflict for a plan the command line cannot have,
// OutputError for a file that cannot be written and CommandInterrupted at
// Ctrl-C, which writes nothing.
void RunTrainCommand(const TrainCommandOptions& options, std::ostream& out, std::ostream& err);
