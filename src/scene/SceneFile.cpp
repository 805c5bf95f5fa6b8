#include "scene/SceneFile.h"

#include "scene/SceneFileError.h"
#include "scene/SceneJson.h"
#include "scene/StrictJson.h"

namespace {

// A scene file is a few kilobytes, a floor plan's polygons a few hundred;
// this bounds what /dev/zero or a wrong path can cost.
constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

const StrictJson& SceneFileReader()
{
    static const StrictJson reader([](const std::string& key, const std::string& fault) {
        throw SceneFileError(key, "not a scene file: " + fault);
    });
    return reader;
}

}  // namespace

Scene ParseScene(std::string_view text)
{
    const StrictJson& reader = SceneFileReader();
    return SceneOfJson(reader.Parse(text), reader, "");
}

Scene ReadSceneFile(const std::string& path)
{
    return ParseScene(ReadBoundedFile(path, "scene file", MaxFileBytes, [](const std::string& message, int error) {
        throw SceneFileError("", message, error);
    }));
}

std::string SceneText(const Scene& scene) { return SceneJson(scene).dump(2) + '\n'; }
