#pragma once

#include "truth/FieldTruthFile.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// Reads the --truth file of "detect --score". Throws CommandError naming the
// file when it cannot be read or is not a truth file, and OptionConflict when
// `range` (--range, when it was given) differs from the file's range.
TruthFileContents ReadScoreTruthFile(const std::string& truthPath, std::optional<double> range);

// Holds the network read from `nodeFile`, its node count and PositionsDigest,
// against the one the truth file was written for. Throws CommandError naming
// both files when they differ. A file with a count but no digest is checked
// by its count alone, one with neither (as written by version 0.2.0) not at
// all: either way one warning line on `err` says so.
void CheckTruthNetwork(const TruthFileContents& truth, const std::string& truthPath, const std::string& nodeFile,
                       int nodes, std::uint64_t positionsDigest, std::ostream& err);

// CheckTruthNetwork bound to its file, for DetectionSettings::CheckNetwork.
std::function<void(int, std::uint64_t)> TruthNetworkCheck(TruthFileContents truth, std::string truthPath,
                                                          std::string nodeFile, std::ostream& err);
