#pragma once

#include "scene/DeploymentText.h"
#include "scene/Scene.h"

#include <string>
#include <string_view>

// A scene file, one JSON object of version 1:
//   {"scene": 1, "width": W, "height": H,
//    "outline": [[x, y], ...],
//    "obstacles": [{"circle": [cx, cy, r]}, {"polygon": [[x, y], ...]}, ...],
//    "deployment": "uniform" | "grid:SPACING[:JITTER]" | "clusters:K:SIGMA" | "gradient:RATIO",
//    "range_regions": [{"polygon": [[x, y], ...], "factor": F}, ...]}
// "outline" and "range_regions" may be left out or empty: the rectangle
// itself, and no region. Every coordinate is a whole pixel. The bounds:
//  - width and height from 1 to SceneLimits::MaxSide;
//  - every coordinate and radius within ±SceneLimits::MaxCoordinate, so
//    that an obstacle may reach past the field's edge; a radius at least 1;
//  - outline vertices within the field's rectangle, [0, W] × [0, H];
//  - a polygon simple (concave allowed, either orientation): at least 3
//    vertices, none repeating the one before, an area other than zero, no
//    edges meeting but neighbours at their shared vertex; at most
//    SceneLimits::MaxPolygonVertices vertices, and SceneLimits::MaxVertices in
//    the whole scene, so that the test of every pair of edges stays quick;
//  - at most SceneLimits::MaxObstacles obstacles (none is fine) and
//    SceneLimits::MaxRangeRegions range regions, each factor positive and at
//    most SceneLimits::MaxRangeFactor;
//  - the deployment as ParseDeployment reads it (DeploymentText.h).
// The mask of a floor plan is not part of the file: it comes from its image.
namespace SceneLimits {
constexpr int MaxSide = 1'000'000;
constexpr int MaxCoordinate = 4'000'000;
constexpr int MaxPolygonVertices = 2048;
constexpr int MaxVertices = 16384;
// Circles cost no simplicity test: many-small's holes in a field of a million nodes fit.
constexpr int MaxObstacles = 100'000;
constexpr int MaxRangeRegions = 256;
constexpr double MaxRangeFactor = 100.0;
}  // namespace SceneLimits

// Reads a scene file's text strictly. Throws SceneFileError, naming the key,
// for bad JSON, a value that is not an object, a missing, unknown or
// repeated key, a value of the wrong kind (a width of 400.7) or out of its
// bounds, a polygon that is not simple, and a deployment that cannot be read.
Scene ParseScene(std::string_view text);

// Reads the file at `path` as ParseScene does, refusing one over 16 MiB.
// Throws SceneFileError too when it cannot be opened or read.
Scene ReadSceneFile(const std::string& path);

// The scene's canonical text: every key, in the order above, indented by
// two, with a line end after the object; ParseScene reads the same scene
// back (without its mask).
std::string SceneText(const Scene& scene);
