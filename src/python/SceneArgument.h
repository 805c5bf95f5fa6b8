#pragma once

#include "scene/Scene.h"
#include "sweep/SweepScene.h"

#include <pybind11/pybind11.h>

#include <optional>

// The field a Python call names: `scene` None, a built-in scene's name, a
// scene file's path (str or os.PathLike) or a scene as a dict (the file's
// JSON object), and `mask` None or a floor plan's path. A built-in scene is
// made at the size given. Nothing for the plain field. Raises ValueError
// for a bad scene or image, OSError for one that cannot be read.
std::optional<Scene> SceneArgument(const pybind11::object& scene, const pybind11::object& mask, int width, int height,
                                   double range, int nodes);

// The same for a sweep, as the command's sweep --scene and --mask: a
// built-in scene by its name, made again at each field side; a file, a dict
// or a mask as its fixed geometry. The plain field for None and "circles".
SweepScene SweepSceneArgument(const pybind11::object& scene, const pybind11::object& mask);

// The scene as a dict, the scene file's JSON object; None for the plain field.
pybind11::object SceneDict(const std::optional<Scene>& scene);
