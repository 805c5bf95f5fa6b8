#pragma once

#include "model/NodePosition.h"
#include "scene/Scene.h"

// True where the scene lets a node be: a pixel of the field, inside the
// outline or on it, outside every obstacle and off its edge, and not a
// black pixel of the mask.
bool SceneAllows(const Scene& scene, const NodePosition& position);
