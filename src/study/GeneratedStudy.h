#pragma once

#include "generate/GenerateOptions.h"
#include "scene/Scene.h"
#include "study/StudyNetwork.h"
#include "truth/FieldTruth.h"

#include <optional>

// A generated network, opened, with the field it was made in.
struct GeneratedStudy {
    StudyNetwork Network;
    FieldTruth Field;
};

// Generates the network of `generate` (the same options give the same
// network), in `scene` when there is one, opens it at options.Range (with
// the scene's range regions) and records its field for that range.
// Throws StudyError with the subject "generate" for options no network can
// be made from, and what opening throws (no nodes, over the budget).
GeneratedStudy GenerateStudy(const GenerateOptions& generate, const NetworkOptions& options = {},
                             const std::optional<Scene>& scene = std::nullopt);
