#pragma once

#include "detect/RunDriver.h"
#include "detectors/DetectorCatalogue.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// The choices of how a Run judges, shared by "detect" and "sweep".

// A count of centres, or "all" for every node. Throws CLI::ValidationError.
int ParseCentres(const std::string& text);

// A distance in pixels: a finite positive number. CLI11's own positive
// check lets "nan" through.
const CLI::Validator& PositiveFiniteDistance();

// The text as a finite positive number, the whole of it; nothing otherwise.
std::optional<double> PositiveFinite(const std::string& text);

// A detector as NAME or NAME:PARAM of the catalogue. Throws
// CLI::ValidationError naming `option` for one it does not know.
DetectorChoice DetectorOption(const std::string& text, const std::string& option);

// --marks: "accumulate" or "per-centre", in any case, and nothing else (not
// the mode's number). Throws CLI::ValidationError naming both for another.
MarkMode ParseMarkMode(const std::string& text);

// Declares --marks on the command, storing into `marks`.
CLI::Option* AddMarksOption(CLI::App& command, MarkMode& marks, const std::string& description);
