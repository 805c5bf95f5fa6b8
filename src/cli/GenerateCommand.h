#pragma once

#include "generate/GenerateOptions.h"
#include "model/NetworkState.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

// The "generate" command line: the network asked for and where it goes.
struct GenerateCommandOptions {
    GenerateOptions Network;
    std::optional<std::string> OutputPath;  // absent or "-": standard output
    std::optional<std::string> TruthPath;   // absent: no truth file
    double Range = OpenCommRange;  // the range the truth file names
};

// Declares "generate" and its options on `app`; parsing fills `options`.
CLI::App* AddGenerateCommand(CLI::App& app, GenerateCommandOptions& options);

// Generates the network and writes it as a node file to the output path or
// `out`, and the truth file when asked. Throws StudyError when it cannot be generated or written.
void RunGenerateCommand(const GenerateCommandOptions& options, std::ostream& out);
