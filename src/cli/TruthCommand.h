#pragma once

#include "cli/PictureOptions.h"
#include "model/NetworkState.h"
#include "network/LinkModel.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

// The "truth" command line: which nodes of a network lie on its α-boundary.
struct TruthCommandOptions {
    std::string File;  // "-" for standard input
    double Radius = OpenCommRange;
    bool Json = false;
    bool Verbose = false;
    PictureOptions Pictures;
    // The links --draw-links draws, at the range --radius.
    LinkModel Links;
    std::optional<std::string> LinkOptionGiven;  // --links or --link-seed, when given
};

// Declares "truth" and its options on `app`; parsing fills `options`.
CLI::App* AddTruthCommand(CLI::App& app, TruthCommandOptions& options);

// Reads the network and writes its α-boundary nodes to `out`: a line
// "Alpha-boundary nodes (K): ID ..." or, with --json, one object, and saves
// the pictures asked for: every node, the α-boundary ringed, with
// --draw-links the links under --links at the range --radius. Throws
// StudyError for a bad file or a radius the exact test cannot take, and
// OptionConflict, before any work, for link options without --draw-links
// and for --draw-links without a picture.
void RunTruthCommand(const TruthCommandOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
