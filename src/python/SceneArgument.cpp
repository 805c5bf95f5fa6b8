/*
 * Turns the scene and mask arguments of a Python call into C++ scenes, and a scene back into a
 * dict. A dict goes through JSON text and the scene file's parser, so it meets that parser's
 * checks; a name or path becomes a SceneRequest, resolved with the interpreter lock released. Both
 * routes are resolved inside Chosen, which reports a missing file as FileNotFoundError and passes
 * other study faults on.
 */
#include "python/SceneArgument.h"

#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"
#include "study/SceneChoice.h"
#include "study/StudyError.h"

#include <filesystem>

#include <string>

namespace py = pybind11;

namespace {

std::string PathText(const py::object& path) { return py::str(py::module_::import("os").attr("fspath")(path)); }

bool IsPath(const py::object& value)
{
    return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__");
}

// A file that is not there is told as FileNotFoundError, as read_nodes tells it.
void RaiseFileNotFound(const StudyError& error)
{
    std::error_code ignored;
    // Any other fault falls through and the function returns, which lets Chosen rethrow the
    // original; the error_code keeps exists from throwing meanwhile.
    if (error.Kind() == FaultKind::Unreadable && !std::filesystem::exists(error.Subject(), ignored)) {
        PyErr_SetString(PyExc_FileNotFoundError, (error.Subject() + ": " + error.what()).c_str());
        throw py::error_already_set();
    }
}

Scene SceneOfDict(const py::dict& scene)
{
    // json.dumps raises its own Python error for values JSON cannot hold, before the parser sees
    // anything.
    const std::string text = py::str(py::module_::import("json").attr("dumps")(scene));
    try {
        return ParseScene(text);
    } catch (const SceneFileError& error) {
        throw py::value_error(std::string("scene: ") + error.what());
    }
}

std::string MaskPathOf(const py::object& mask)
{
    if (!mask.is_none() && !IsPath(mask))
        throw py::type_error("mask must be a path (str or os.PathLike) or None, not " +
                             std::string(py::str(py::type::of(mask).attr("__name__"))));
    return mask.is_none() ? std::string() : PathText(mask);
}

// A scene given by name or path, as the command takes --scene and --mask.
SceneRequest RequestOf(const py::object& scene, const std::string& maskPath)
{
    if (!scene.is_none() && !IsPath(scene))
        throw py::type_error("scene must be a built-in scene's name, a scene file's path, a dict or None, not " +
                             std::string(py::str(py::type::of(scene).attr("__name__"))));
    return {scene.is_none() ? std::string() : PathText(scene), maskPath};
}

// What `choose` makes of the scene, its files' faults told as the module tells them.
template <class Choose>
auto Chosen(Choose&& choose)
{
    try {
        return choose();
    } catch (const StudyError& error) {
        RaiseFileNotFound(error);
        throw;
    }
}

}  // namespace

std::optional<Scene> SceneArgument(const py::object& scene, const py::object& mask, int width, int height,
                                   double range, int nodes)
{
    const std::string maskPath = MaskPathOf(mask);
    // The dict is read with the lock held, as json.dumps needs it.
    if (py::isinstance<py::dict>(scene))
        return Chosen([&] { return std::optional<Scene>(SceneWithMask(SceneOfDict(scene), maskPath)); });
    const SceneRequest request = RequestOf(scene, maskPath);
    return Chosen([&] {
        // Released inside the callable, so it is held again by the time Chosen's handler sets a
        // Python error.
        py::gil_scoped_release release;
        return ChosenScene(request, width, height, range, nodes);
    });
}

SweepScene SweepSceneArgument(const py::object& scene, const py::object& mask)
{
    const std::string maskPath = MaskPathOf(mask);
    if (py::isinstance<py::dict>(scene)) {
        // Only Fixed is filled in, so a dict's geometry, mask included, is the same at every field
        // side.
        SweepScene fixed;
        fixed.Fixed = Chosen([&] { return SceneWithMask(SceneOfDict(scene), maskPath); });
        return fixed;
    }
    const SceneRequest request = RequestOf(scene, maskPath);
    return Chosen([&] {
        py::gil_scoped_release release;
        return ChosenSweepScene(request);
    });
}

py::object SceneDict(const std::optional<Scene>& scene)
{
    if (!scene)
        return py::none();
    return py::module_::import("json").attr("loads")(SceneText(*scene));
}
