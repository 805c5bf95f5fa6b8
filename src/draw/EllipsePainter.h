#pragma once

#include "model/NetworkDisplay.h"

#include <QPainter>
#include <QPointF>
#include <QSize>

#include <cstdint>

// The one drawing routine for node and boundary marks, shared by the window,
// the PNG and the SVG pictures: an ellipse inside the rectangle spanned by two
// corners, right and bottom edges excluded, with a one-pixel pen of the given
// colour and a white brush of the given style. Ellipses that cannot touch a
// canvas of `canvas` size are skipped.
void PaintEllipse(QPainter& painter, QSize canvas, PenColour pen, BrushStyle brush,
                  std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

// Whether PaintEllipse would draw anything of that ellipse on such a canvas.
bool EllipseShows(QSize canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

// The centre of the ellipse PaintEllipse draws for those corners: the right
// and bottom edges excluded, half a pixel up and left of their midpoint.
QPointF EllipseCentre(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
