#pragma once

#include "generate/GenerateOptions.h"
#include "model/NetworkState.h"
#include "network/LinkModel.h"
#include "study/SceneChoice.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The "generate" command line: the network asked for and where it goes.
struct GenerateCommandOptions {
    GenerateOptions Network;
    std::optional<std::string> OutputPath;  // absent or "-": standard output
    std::optional<std::string> TruthPath;   // absent: no truth file
    double Range = OpenCommRange;  // the range the truth file names, and the links'
    // The generated network's links under a model, written as source,target CSV when asked.
    std::optional<std::string> EdgesPath;  // --edges-csv
    LinkModel Links;
    std::optional<std::string> LinkOptionGiven;  // --links or --link-seed, when given
    // --scene and --mask: the field the network is placed in.
    SceneRequest Scene;
    // The options a scene decides itself, when given: --width, --height, --holes.
    std::vector<std::string> FieldOptionsGiven;
};

// Declares "generate" and its options on `app`; parsing fills `options`.
CLI::App* AddGenerateCommand(CLI::App& app, GenerateCommandOptions& options);

// Generates the network and writes it as a node file to the output path or
// `out`, the truth file and its links when asked, each whole or not at all.
// Throws StudyError when it cannot be generated or written, and
// OptionConflict, before any work, for link options without --edges-csv.
void RunGenerateCommand(const GenerateCommandOptions& options, std::ostream& out);
