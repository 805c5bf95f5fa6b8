// Feeds arbitrary bytes to the scene file reader as a file's text: it must
// return a scene it could have written, or throw SceneFileError; any other
// exception escapes and stops the fuzzer. What it accepts must hold its
// bounds, and must read back the same once written again.
#include "scene/PolygonSimplicity.h"
#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace {

// A wrong answer must stop the fuzzer just as a crash does.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void RequireSimple(const PolygonShape& polygon) { Require(!PolygonFault(polygon.Vertices)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Scene scene;
    try {
        scene = ParseScene(text);
    } catch (const SceneFileError&) {
        return 0;
    }
    Require(scene.Width >= 1 && scene.Width <= SceneLimits::MaxSide);
    Require(scene.Height >= 1 && scene.Height <= SceneLimits::MaxSide);
    Require(scene.Outline.empty() || !PolygonFault(scene.Outline));
    for (const NodePosition& vertex : scene.Outline)
        Require(vertex.X >= 0 && vertex.Y >= 0 && vertex.X <= scene.Width && vertex.Y <= scene.Height);
    for (const Obstacle& obstacle : scene.Obstacles) {
        if (const auto* circle = std::get_if<CircularHole>(&obstacle))
            Require(circle->Radius >= 1);
        else
            RequireSimple(std::get<PolygonShape>(obstacle));
    }
    for (const RangeRegion& region : scene.RangeRegions) {
        RequireSimple(region.Area);
        Require(region.Factor > 0 && region.Factor <= SceneLimits::MaxRangeFactor);
    }
    Require(!scene.Mask);
    const std::string written = SceneText(scene);
    Require(ParseScene(written) == scene);
    Require(ParseDeployment(DeploymentText(scene.Placement)) == scene.Placement);
    return 0;
}
