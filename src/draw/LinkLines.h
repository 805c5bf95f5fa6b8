#pragma once

#include "model/NodePosition.h"
#include "model/WorkStop.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <span>
#include <utility>

// A network's links as a picture draws them: each link once, by the ids of
// its two nodes.
struct NetworkLinks {
    std::span<const NodePosition> Nodes;
    std::span<const std::pair<int, int>> Links;

    bool Empty() const { return Links.empty(); }
};

// Where a picture puts a node, in the painter's coordinates.
using NodeCentre = std::function<QPointF(const NodePosition&)>;

// Paints each link as a thin light grey line from one node's centre to the
// other's, one picture pixel wide whatever the painter's scale, so that the
// nodes painted after it stand out on top. A link whose line cannot cross
// `visible` is left out, as the nodes outside a picture are. With no links
// the painter is not touched, and the picture stays what it was without.
// Throws WorkStopped once `stop` is requested (from another thread).
void PaintLinks(QPainter& painter, const NetworkLinks& links, const NodeCentre& centre, const QRectF& visible,
                const WorkStop* stop = nullptr);
