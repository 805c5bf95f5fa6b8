#pragma once

#include "draw/LinkLines.h"
#include "model/NodePosition.h"
#include "model/RecordedEllipse.h"

#include <QPainter>
#include <QPointF>
#include <QSize>

#include <cstdint>
#include <span>
#include <vector>

// Which part of the network plane a picture shows, and at what scale. The
// window's frame is the 500 x 500 square from the origin at 1:1; a fitted
// frame holds every node with a margin and is scaled down when its longer
// side would exceed FittedSideLimit pixels.
struct PictureFrame {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 500;   // network pixels
    std::int64_t Height = 500;  // network pixels
    double Scale = 1.0;

    // The picture's own size in pixels.
    QSize PixelSize() const;
    // Makes the painter draw network coordinates, less (Left, Top), into the picture.
    void Apply(QPainter& painter) const;
};

inline constexpr int FittedSideLimit = 2000;
inline constexpr int FittedMargin = 10;

// The centre of a network pixel in the picture's own pixels.
QPointF InPicture(const PictureFrame& frame, const NodePosition& p);

PictureFrame WindowFrame();
PictureFrame FrameAround(std::span<const NodePosition> nodes);
// The frame around the nodes the ellipses were drawn for.
PictureFrame FrameAround(const std::vector<RecordedEllipse>& ellipses);

// Paints the recorded ellipses into the frame on a white ground, as the
// window's drawing is painted, but shifted and scaled to the frame; the
// links, when given, go under them. Throws WorkStopped once `stop` is
// requested (from another thread).
void PaintInFrame(QPainter& painter, const PictureFrame& frame, const std::vector<RecordedEllipse>& ellipses,
                  const NetworkLinks& links = {}, const WorkStop* stop = nullptr);
