#pragma once

#include "draw/PictureFrame.h"
#include "model/CircularHole.h"
#include "model/NodePosition.h"
#include "model/WorkStop.h"
#include "scene/Scene.h"

#include <QColor>
#include <QPainter>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// How a node of a scored or truth picture is drawn.
enum class NodeStyle {
    Plain,       // a node of a truth picture
    Unjudged,    // grey
    Found,       // flagged and on the boundary
    Accepted,    // flagged and near it
    FalseAlarm,  // flagged, far from it
    Missed,      // on the boundary, not flagged
    Interior,    // rightly not flagged
};

// How an obstacle of the field fared, marked at its reference point.
enum class BorderMarkStyle {
    Enclosed,  // a ring of flagged nodes winds around it
    Found,     // not enclosed, but at least half its boundary nodes flagged
    Missed,    // neither
    Unseen,    // no boundary node of its own at this radius
};

struct BorderMark {
    NodePosition At;
    BorderMarkStyle Style = BorderMarkStyle::Missed;
};

// The fill of a mark of that style: a diamond, outlined in black.
QColor BorderMarkFill(BorderMarkStyle style);

// What a scored or truth picture shows: every node in its style, an outline
// around each α-boundary node, the holes of the field when known (and the
// scene the network was placed in, when it has one), the links when asked
// for, and a legend of the styles and shapes that occur.
struct ScoredScene {
    std::vector<NodePosition> Nodes;
    std::vector<NodeStyle> Styles;  // one per node
    std::vector<bool> Outlined;     // one per node: α-boundary
    std::vector<CircularHole> Holes;
    // Its outline, obstacles, mask and range regions drawn under the links.
    std::optional<Scene> Geometry;
    // Drawn as thin lines over the holes and under the nodes; none unless asked for.
    std::vector<std::pair<int, int>> Links;
    // The detector whose verdicts are shown, named under the legend; empty for none named.
    std::string Detector;
    // Closed polylines over node ids, drawn over the links and under the
    // nodes: an enclosing ring for each border that has one. None unless asked for.
    std::vector<std::vector<int>> Rings;
    // Drawn over the nodes; none unless asked for.
    std::vector<BorderMark> BorderMarks;
};

// The legend stands in a strip right of the frame, so that it hides no node.
inline constexpr int LegendWidth = 230;

// The frame and the legend's strip, tall enough for the legend of the
// scene's borders when it shows them.
QSize ScoredPictureSize(const PictureFrame& frame, const ScoredScene& scene);

// Paints the scene into the frame and the legend beside it. Markers keep
// their size in picture pixels whatever the frame's scale, so a large field
// stays legible. Throws WorkStopped once `stop` is requested (from another
// thread) while it paints the links or the nodes.
void PaintScoredPicture(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene,
                        const WorkStop* stop = nullptr);
