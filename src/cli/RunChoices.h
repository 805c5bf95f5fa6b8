#pragma once

#include "detect/RunDriver.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string>

// The choices of how a Run judges, shared by "detect" and "sweep".

// A count of centres, or "all" for every node. Throws CLI::ValidationError.
int ParseCentres(const std::string& text);

// A distance in pixels: a finite positive number. CLI11's own positive
// check lets "nan" through.
const CLI::Validator& PositiveFiniteDistance();

// "accumulate" and "per-centre".
const std::map<std::string, MarkMode>& MarkModeNames();
