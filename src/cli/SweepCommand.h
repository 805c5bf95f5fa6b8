#pragma once

#include "sweep/SweepPlan.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

// The "sweep" command line.
struct SweepCommandOptions {
    SweepPlan Plan;
    int Threads = 0;  // 0: every core
    std::string OutputFolder;
    // A line of progress on the error stream; chosen by the caller, for a terminal.
    bool Progress = false;
};

// The "sweep-merge" command line.
struct SweepMergeOptions {
    std::vector<std::string> Folders;
    std::string OutputFolder;
};

CLI::App* AddSweepCommand(CLI::App& app, SweepCommandOptions& options);
CLI::App* AddSweepMergeCommand(CLI::App& app, SweepMergeOptions& options);

// Runs the sweep and writes OUTPUT/sweep.csv, and with the whole grid (no
// shard) also OUTPUT/sweep.png and OUTPUT/sweep.svg. Tells where they are
// on `out`. Throws CommandError when the work cannot be done.
void RunSweepCommand(const SweepCommandOptions& options, std::ostream& out, std::ostream& err);

// Joins the sweep.csv files of the folders into OUTPUT/sweep.csv and draws
// its plot.
void RunSweepMergeCommand(const SweepMergeOptions& options, std::ostream& out);
