#pragma once

#include "scene/Scene.h"

#include <string>
#include <string_view>

// A deployment's text, as the scene file and the command line give it:
//   uniform                  every allowed pixel alike;
//   grid:SPACING[:JITTER]    a lattice, SPACING above 0 pixels and at most
//                            MaxSpacing, JITTER from 0 to 1 (0 when left out);
//   clusters:K:SIGMA         K from 1 to MaxClusters, SIGMA above 0 pixels and
//                            at most MaxSigma;
//   gradient:RATIO           RATIO from MinRatio to MaxRatio (below 1 the
//                            density falls from left to right).
// Numbers are decimal and finite.
namespace DeploymentLimits {
constexpr double MaxSpacing = 1'000'000;
constexpr int MaxClusters = 100'000;
constexpr double MaxSigma = 1'000'000;
constexpr double MinRatio = 1e-3;
constexpr double MaxRatio = 1e3;
}  // namespace DeploymentLimits

// Throws SceneFileError with the key "deployment" for any other text.
Deployment ParseDeployment(std::string_view text);

// The deployment written back in full, such as "grid:12:0.25": each number
// as the shortest decimal that reads back the same.
std::string DeploymentText(const Deployment& deployment);
