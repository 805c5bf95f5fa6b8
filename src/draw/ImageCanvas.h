#pragma once

#include "draw/LinkLines.h"
#include "model/NetworkDisplay.h"
#include "model/NodePosition.h"
#include "model/RecordedEllipse.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <vector>

// A 500 x 500 white picture with the pen colour and brush style that the
// drawing calls set; what the window shows as Image1 and what the headless
// command saves.
class ImageCanvas {
public:
    static constexpr int Side = 500;

    ImageCanvas();

    void SetPenColour(PenColour colour) { pen_ = colour; }
    void SetBrushStyle(BrushStyle style) { brush_ = style; }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Draws them again in order, each with its own pen and brush. Both
    // throw WorkStopped once `stop` is requested (from another thread).
    void Replay(const std::vector<RecordedEllipse>& ellipses, const WorkStop* stop = nullptr);
    // Draws each link as a thin line between its nodes' marks (PaintLinks),
    // under whatever is drawn after it.
    void Links(const NetworkLinks& links, const WorkStop* stop = nullptr);

    const QImage& Image() const { return image_; }

private:
    QImage image_;
    PenColour pen_ = PenColour::Black;
    BrushStyle brush_ = BrushStyle::Solid;
};

// The centre of a node's mark in the window's drawing, which loading draws
// from (X + 2, Y + 2) to (X - 2, Y - 2): where its links meet it.
QPointF DrawingCentre(const NodePosition& node);
