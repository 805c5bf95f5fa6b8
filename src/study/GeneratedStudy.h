#pragma once

#include "generate/GenerateOptions.h"
#include "study/StudyNetwork.h"
#include "truth/FieldTruth.h"

// A generated network, opened, with the field it was made in.
struct GeneratedStudy {
    StudyNetwork Network;
    FieldTruth Field;
};

// Generates the network of `generate` (the same options give the same
// network), opens it at options.Range and records its field for that range.
// Throws StudyError with the subject "generate" for options no network can
// be made from, and what opening throws (no nodes, over the budget).
GeneratedStudy GenerateStudy(const GenerateOptions& generate, const NetworkOptions& options = {});
