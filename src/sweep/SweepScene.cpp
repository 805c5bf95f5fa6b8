/*
 * Turns a sweep's scene into short texts by which two plans are compared; a built-in name wins
 * over a fixed scene when both are set.
 */
#include "sweep/SweepScene.h"

#include "scene/SceneFile.h"
#include "truth/FieldTruthFile.h"

#include <algorithm>

namespace {

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    // Runs of spaces shrink to one, so a line break followed by an indent leaves a single space.
    text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }), text.end());
    return text;
}

}  // namespace

std::string SweepSceneText(const SweepScene& scene)
{
    if (!scene.Name.empty())
        return scene.Name;
    if (!scene.Fixed)
        return "not given";
    // Whole, since the texts are what two plans are compared by.
    return OneLine(SceneText(*scene.Fixed));
}

std::string SweepMaskText(const SweepScene& scene)
{
    if (!scene.Fixed || !scene.Fixed->Mask)
        return "not given";
    return PositionsDigestText(scene.Fixed->Mask->Digest);
}
