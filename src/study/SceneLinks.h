#pragma once

#include "network/LinkModel.h"
#include "scene/Scene.h"

#include <optional>

// The model a network of the scene is linked under: the model of the
// command or the call, with the scene's range regions in the scene's order
// (none without a scene, or in a scene without regions). The model's text
// never carries them, so every step that links a scene's network passes
// its model through here.
LinkModel LinkModelInScene(LinkModel model, const std::optional<Scene>& scene);
