#pragma once

#include "study/DetectionRun.h"
#include "cli/GraphExports.h"
#include "cli/PictureOptions.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

// The "detect" command line: what to run and how to report it.
struct DetectCommandOptions {
    DetectionSettings Settings;
    bool RangeGiven = false;  // Settings.Range is from --range, and a truth file must agree with it
    bool Json = false;
    bool Explain = false;
    bool Verbose = false;
    PictureOptions Pictures;
    ExportOptions Exports;
    bool Score = false;
    std::optional<std::string> TruthFile;  // absent: T+ by one hop
    std::optional<double> AlphaRadius;  // the range when absent
    bool Borders = false;  // --borders: score by border too, which needs the truth file's field
    std::optional<std::string> EdgesFile;  // --edges: the network's links, instead of the range's
};

// Declares "detect", its file and its options on `app`; parsing fills `options`.
CLI::App* AddDetectCommand(CLI::App& app, DetectCommandOptions& options);

// Runs the detection, writes the pictures asked for, then the report to
// `out`, and warnings to `err`. Throws StudyError when the work cannot be
// done, and OptionConflict when --range contradicts the truth file.
void RunDetectCommand(const DetectCommandOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
