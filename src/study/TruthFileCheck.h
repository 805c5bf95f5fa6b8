#pragma once

#include "study/Warnings.h"
#include "truth/FieldTruthFile.h"

#include <cstdint>
#include <functional>
#include <string>

// Reads the truth file a judgement is scored against. Throws StudyError
// naming the file when it cannot be read (FaultKind::Unreadable) or is not a
// truth file (BadData).
TruthFileContents ReadTruthFile(const std::string& truthPath);

// Holds the network read from `nodeFile`, its node count and PositionsDigest,
// against the one the truth file was written for. Throws StudyError naming
// the truth file when they differ. A file with a count but no digest is
// checked by its count alone, one with neither (as written by version 0.2.0)
// not at all: either way `warn` is told so, once.
void CheckTruthNetwork(const TruthFileContents& truth, const std::string& truthPath, const std::string& nodeFile,
                       int nodes, std::uint64_t positionsDigest, const WarningSink& warn);

// CheckTruthNetwork bound to its file, for DetectionSettings::CheckNetwork.
std::function<void(int, std::uint64_t)> TruthNetworkCheck(TruthFileContents truth, std::string truthPath,
                                                          std::string nodeFile, WarningSink warn);
