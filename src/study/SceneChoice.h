#pragma once

#include "generate/GenerateOptions.h"
#include "generate/NetworkGenerator.h"
#include "network/MemoryBudget.h"
#include "scene/Scene.h"
#include "sweep/SweepScene.h"
#include "truth/FieldTruth.h"

#include <cstddef>
#include <optional>
#include <string>

// The field a front end names: a built-in scene's name or a scene file's
// path, and a floor plan's image. Both empty, or the scene "circles": the
// plain field with its round holes.
// Whether `name` is a built-in scene's rather than a scene file's path.
bool IsBuiltInSceneName(const std::string& name);

struct SceneRequest {
    std::string Scene;
    std::string Mask;

    bool IsPlain() const;
};

// The scene to generate in, made at the field's size for a built-in one;
// nothing for the plain field. A mask alone is a uniform scene of the
// image's size; with a scene file it must be of the file's size; it cannot
// go with a built-in scene, which scales with the field. Throws StudyError:
// the scene file's or the image's fault, naming it, or the mismatch.
std::optional<Scene> ChosenScene(const SceneRequest& request, int width, int height, double range, int nodes,
                                 std::size_t budget = DefaultMemoryBudget());

// A scene given whole (a front end's own value) with the floor plan at
// `maskPath` added, of the scene's size; the scene itself without one.
// Throws StudyError as ChosenScene does.
Scene SceneWithMask(Scene scene, const std::string& maskPath, std::size_t budget = DefaultMemoryBudget());

// The same for a sweep: a built-in scene by its name, remade for each field
// side; a file or a mask as its fixed geometry.
SweepScene ChosenSweepScene(const SceneRequest& request, std::size_t budget = DefaultMemoryBudget());

// The network of `options` (its nodes and seed) in the scene, or in the
// plain field with its holes when there is none, and the field's truth at
// `range`. Throws StudyError with the subject "generate" when no network
// can be made.
struct FieldNetwork {
    GeneratedNetwork Network;
    FieldTruth Field;
};
FieldNetwork GenerateInField(const GenerateOptions& options, const std::optional<Scene>& scene, double range);
