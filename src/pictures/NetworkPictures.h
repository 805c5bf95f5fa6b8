#pragma once

#include "draw/LinkLines.h"
#include "model/NodePosition.h"
#include "model/RecordedEllipse.h"
#include "pictures/PictureScenes.h"
#include "pictures/PngPicture.h"
#include "score/Outcome.h"
#include "model/CircularHole.h"
#include "scene/Scene.h"

#include <QSize>

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Which pictures of a network are saved, and whether they fit the network.
struct PictureTargets {
    std::optional<std::string> PngPath;  // absent: no PNG picture; "-": standard output
    std::optional<std::string> SvgPath;
    // Frame the whole network instead of the window's 500 x 500 square from the origin.
    bool Fit = false;
    // When given and requested from another thread while the nodes or the
    // links are painted, the pictures end by throwing WorkStopped, and the
    // one being painted is not written.
    const WorkStop* Stop = nullptr;

    bool Wanted() const { return PngPath || SvgPath; }
};

// Writes each picture asked for, of `size` pixels; "-" is `standardOutput`.
// Throws OutputError naming a path that cannot be written.
void WritePictures(const PictureTargets& targets, QSize size, const PaintPicture& paint, std::ostream& standardOutput);

// The drawing calls of an Open and a Run, as the window shows them, or
// fitted; the links, when given, drawn under them.
void WriteDrawingPictures(const PictureTargets& targets, const std::vector<RecordedEllipse>& ellipses,
                          std::ostream& standardOutput, const NetworkLinks& links = {});

// The judged nodes coloured by outcome, the rest grey, the α-boundary ringed,
// the holes drawn (and the scene's shapes, when the field has one: a
// FieldTruth's Geometry), and the links, when given, under the nodes; with
// `borders`, their enclosing rings and the obstacles' marks.
void WriteScoredPictures(const PictureTargets& targets, std::vector<NodePosition> nodes, std::span<const JudgedNode> judged,
                         const std::vector<bool>& alphaBoundary, std::vector<CircularHole> holes,
                         std::ostream& standardOutput, std::string detector = {},
                         std::vector<std::pair<int, int>> links = {}, std::optional<Scene> geometry = {},
                         const std::optional<BorderPicture>& borders = {});

// Every node plain, the α-boundary ringed, the scene's shapes when given,
// the links, when given, under the nodes.
void WriteTruthPictures(const PictureTargets& targets, std::vector<NodePosition> nodes,
                        const std::vector<bool>& alphaBoundary, std::ostream& standardOutput,
                        std::vector<std::pair<int, int>> links = {}, std::optional<Scene> geometry = {});
