/*
 * Turns a scene request into geometry, and generates a network in it together with the field's
 * truth. A request is tested for the plain field first, then for a built-in scene paired with a
 * mask, which is refused, and only then are files read. Built-in scenes are made at the caller's
 * size, or kept by name for a sweep; scene files and masks go through FixedScene and bring their
 * own size. Reader and generator faults caught here leave as StudyError, with the file or the step
 * as subject.
 */
#include "study/SceneChoice.h"

#include "generate/GenerateError.h"
#include "generate/SceneGenerator.h"
#include "scene/BuiltInScenes.h"
#include "scene/MaskFile.h"
#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"
#include "study/StudyError.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

Scene SceneFromFile(const std::string& path)
{
    try {
        return ReadSceneFile(path);
    } catch (const SceneFileError& error) {
        throw StudyError(path, error.what(), error.Errno() != 0 ? FaultKind::Unreadable : FaultKind::BadData);
    }
}

// An image that is not a PNG or is damaged leaves the switch by its break and counts as bad data;
// the other two faults keep a kind of their own.
FaultKind KindOf(MaskError::Fault fault)
{
    switch (fault) {
    case MaskError::Fault::Unreadable:
        return FaultKind::Unreadable;
    case MaskError::Fault::OverBudget:
        return FaultKind::OverBudget;
    case MaskError::Fault::NotPng:
    case MaskError::Fault::Damaged:
        break;
    }
    return FaultKind::BadData;
}

std::shared_ptr<const SceneMask> MaskFromFile(const std::string& path, std::size_t budget)
{
    try {
        return std::make_shared<const SceneMask>(ReadSceneMask(path, budget));
    } catch (const MaskError& error) {
        throw StudyError(path, error.Reason(), KindOf(error.Kind()));
    }
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A scene file's geometry with the floor plan's black pixels added.
Scene WithMask(Scene scene, std::shared_ptr<const SceneMask> mask)
{
    // Both sides must agree: a 100x80 image on a 100x90 scene is refused, with both sizes in the
    // message.
    if (mask->Width != scene.Width || mask->Height != scene.Height)
        throw StudyError(mask->Path, "the image is " + SizeText(mask->Width, mask->Height) + " pixels, but the scene is " +
                                         SizeText(scene.Width, scene.Height) + ": a mask covers its scene's field exactly");
    scene.Mask = std::move(mask);
    return scene;
}

Scene MaskScene(std::shared_ptr<const SceneMask> mask)
{
    Scene scene;
    // The sizes are read before the pointer is moved from; the scene's other members keep their
    // defaults.
    scene.Width = mask->Width;
    scene.Height = mask->Height;
    scene.Mask = std::move(mask);
    return scene;
}

// A scene of fixed geometry: a file, a mask, or both.
Scene FixedScene(const SceneRequest& request, std::size_t budget)
{
    // ChosenScene and ChosenSweepScene have already handled the plain request and a built-in name
    // without a mask, so here the scene is taken as a path.
    if (request.Mask.empty())
        return SceneFromFile(request.Scene);
    auto mask = MaskFromFile(request.Mask, budget);
    // Beside a mask, "circles" counts as no scene file, and the image alone sets the field.
    if (request.Scene.empty() || request.Scene == "circles")
        return MaskScene(std::move(mask));
    return WithMask(SceneFromFile(request.Scene), std::move(mask));
}

void RefuseBuiltInWithMask(const SceneRequest& request)
{
    // "circles" is let through because FixedScene treats it as no scene at all when there is a
    // mask.
    if (!request.Mask.empty() && IsBuiltInSceneName(request.Scene) && request.Scene != "circles")
        throw StudyError(request.Mask, "the built-in scene " + request.Scene +
                                           " scales with the field, and a mask fixes it: give a scene file with the mask, "
                                           "or the mask alone");
}

}  // namespace

bool IsBuiltInSceneName(const std::string& name)
{
    const auto names = BuiltInSceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A mask makes even "circles" a fixed scene rather than the plain field.
bool SceneRequest::IsPlain() const { return Mask.empty() && (Scene.empty() || Scene == "circles"); }

std::optional<Scene> ChosenScene(const SceneRequest& request, int width, int height, double range, int nodes,
                                 std::size_t budget)
{
    if (request.IsPlain())
        return std::nullopt;
    RefuseBuiltInWithMask(request);
    if (request.Mask.empty() && IsBuiltInSceneName(request.Scene)) {
        try {
            return BuiltInScene(request.Scene, SceneSize{width, height, range, nodes});
        } catch (const std::invalid_argument& error) {
            // No file is at fault here, so the subject is the option with the scene's name.
            throw StudyError("--scene " + request.Scene, error.what());
        }
    }
    return FixedScene(request, budget);
}

Scene SceneWithMask(Scene scene, const std::string& maskPath, std::size_t budget)
{
    if (maskPath.empty())
        return scene;
    return WithMask(std::move(scene), MaskFromFile(maskPath, budget));
}

SweepScene ChosenSweepScene(const SceneRequest& request, std::size_t budget)
{
    SweepScene scene;
    if (request.IsPlain())
        return scene;
    RefuseBuiltInWithMask(request);
    // The field's size is not known yet, so a built-in scene stays a name; a plain request has
    // already returned the default SweepScene.
    if (request.Mask.empty() && IsBuiltInSceneName(request.Scene))
        scene.Name = request.Scene;
    else
        scene.Fixed = FixedScene(request, budget);
    return scene;
}

FieldNetwork GenerateInField(const GenerateOptions& options, const std::optional<Scene>& scene, double range)
{
    try {
        if (!scene) {
            GeneratedNetwork network = GenerateNetworkWithHoles(options);
            // The field takes the holes from the network, so it must be built before the network
            // is moved into the result.
            FieldTruth field{options.Width, options.Height, range, network.Holes, options.Seed, {}};
            return {std::move(network), std::move(field)};
        }
        // Only the node count and the seed come from the options; the field's width and height are
        // the scene's own.
        GeneratedNetwork network = GenerateInScene(*scene, options.Nodes, options.Seed);
        FieldTruth field{scene->Width, scene->Height, range, {}, options.Seed, *scene};
        return {std::move(network), std::move(field)};
    } catch (const GenerateError& error) {
        throw StudyError("generate", error.what());
    }
}
