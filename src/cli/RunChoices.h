#pragma once

#include "detect/RunDriver.h"

#include <map>
#include <string>

// The choices of how a Run judges, shared by "detect" and "sweep".

// A count of centres, or "all" for every node. Throws CLI::ValidationError.
int ParseCentres(const std::string& text);

// "accumulate" and "per-centre".
const std::map<std::string, MarkMode>& MarkModeNames();
