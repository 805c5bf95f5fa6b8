#pragma once

#include "scene/Scene.h"

#include <optional>
#include <string>

// Where a sweep places its networks. Neither: the plain field with the
// plan's round holes, as every sweep did before scenes.
struct SweepScene {
    // A built-in scene (other than "circles", the plain field): it is made
    // again for each field side tried, so that it scales with the field, and
    // the plan's node count is kept.
    std::string Name;
    // A scene of fixed geometry, from a file or a mask: the field stays as
    // it is and the sweep chooses the node count (or, for a grid, the
    // spacing). A record read back holds a mask's size, path and digest, not
    // its pixels.
    std::optional<Scene> Fixed;

    bool IsPlain() const { return Name.empty() && !Fixed; }
};

// The scene as a plan's difference names it: "not given", the built-in
// name, or the fixed scene's whole text on one line.
std::string SweepSceneText(const SweepScene& scene);

// The mask's digest as a plan's difference names it, "not given" without one.
std::string SweepMaskText(const SweepScene& scene);
