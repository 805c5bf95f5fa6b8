#pragma once

#include "scene/Scene.h"
#include "scene/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

// The scene as a JSON object, for a file that holds one within its own (the
// truth file): the keys and bounds of SceneFile.h.

nlohmann::ordered_json SceneJson(const Scene& scene);

// The scene in `value`, refused through `reader` with every key after
// `prefix`, such as "scene." (empty for a scene file itself).
Scene SceneOfJson(const StrictJson::Json& value, const StrictJson& reader, const std::string& prefix);
