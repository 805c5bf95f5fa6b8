#pragma once

#include "detect/RunDriver.h"
#include "detectors/DetectorCatalogue.h"

#include <CLI/CLI.hpp>

#include <map>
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

// "accumulate" and "per-centre".
const std::map<std::string, MarkMode>& MarkModeNames();
