#pragma once

#include "detectors/DetectorCatalogue.h"
#include "study/SceneChoice.h"
#include "sweep/SweepPlan.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

// The "sweep" command line.
struct SweepCommandOptions {
    // Its Detectors and their models' digests are those of Detectors, set when the sweep runs.
    SweepPlan Plan;
    // --detectors as chosen, each model file read when the command line was read: the sweep judges by these.
    std::vector<DetectorChoice> Detectors;
    int Threads = 0;  // 0: every core
    std::string OutputFolder;
    bool Resume = false;  // go on with the sweep in OutputFolder
    // The thresholds of --curve, ascending; empty without it.
    std::vector<double> Curve;
    // A line of progress on the error stream; chosen by the caller, for a terminal.
    bool Progress = false;
    // --scene and --mask: where the networks are placed.
    SceneRequest Scene;
    // The options a scene decides itself, when given: --holes, and --nodes for a fixed field.
    std::vector<std::string> FieldOptionsGiven;
};

// The "sweep-merge" command line.
struct SweepMergeOptions {
    std::vector<std::string> Folders;
    std::string OutputFolder;
    bool Partial = false;  // go on without the shards that are missing
};

CLI::App* AddSweepCommand(CLI::App& app, SweepCommandOptions& options);
CLI::App* AddSweepMergeCommand(CLI::App& app, SweepMergeOptions& options);

// Runs the sweep (or, with Resume, the rest of it) in OUTPUT, keeping its
// plan record and rows there as FolderSweep does, and writes OUTPUT/sweep.csv,
// and with the whole grid (no shard) also OUTPUT/sweep.png and
// OUTPUT/sweep.svg. Tells where they are on `out`. Every output is checked
// before the first network runs. Throws StudyError when the work cannot
// be done, OutputError for a file that cannot be written and PathConflict.
void RunSweepCommand(const SweepCommandOptions& options, std::ostream& out, std::ostream& err);

// Joins the sweep.csv files of the folders, all shards of one plan, into
// OUTPUT/sweep.csv with its plan record, and draws its plot.
void RunSweepMergeCommand(const SweepMergeOptions& options, std::ostream& out);
