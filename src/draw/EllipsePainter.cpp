/*
 * Paints pixel-aligned ellipses given by two opposite corners in either order. PaintEllipse asks
 * EllipseShows before touching the painter, so callers that test first get the same answer.
 * EllipseCentre repeats the rectangle arithmetic of PaintEllipse, and the two must change together
 * or links would miss the middle of their marks.
 */
#include "draw/EllipsePainter.h"

#include <QBrush>
#include <QPen>

#include <algorithm>

namespace {

QColor QtColour(PenColour pen) { return pen == PenColour::Red ? QColor(Qt::red) : QColor(Qt::black); }

Qt::BrushStyle QtBrushStyle(BrushStyle brush) { return brush == BrushStyle::BDiagonal ? Qt::BDiagPattern : Qt::SolidPattern; }

}  // namespace

bool EllipseShows(QSize canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    // A span of 0 would give the rectangle a width of -1; a span of 1 passes and gives width 0.
    if (right - left < 1 || bottom - top < 1)
        return false;
    // Errs towards drawing: an ellipse starting exactly at canvas.width() still passes, and the
    // painter clips it.
    return !(right < 0 || bottom < 0 || left > canvas.width() || top > canvas.height());
}

void PaintEllipse(QPainter& painter, QSize canvas, PenColour pen, BrushStyle brush,
                  std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (!EllipseShows(canvas, x1, y1, x2, y2))
        return;
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any painter transform.
    painter.setPen(QPen(QtColour(pen), 0));
    painter.setBrush(QBrush(Qt::white, QtBrushStyle(brush)));
    painter.setBackgroundMode(Qt::TransparentMode);
    // A one-pixel pen around QRect(l, t, w, h) covers l .. l + w: one less
    // than the spanned width keeps the right and bottom edges out.
    painter.drawEllipse(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left - 1),
                              static_cast<int>(bottom - top - 1)));
}

QPointF EllipseCentre(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    // Corners 12 and 8 give left 8 and width 12 - 8 - 1 = 3, so the centre lies at 9.5.
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    // The rectangle PaintEllipse gives the painter: (right - left - 1) wide.
    return {static_cast<double>(left) + static_cast<double>(std::max(x1, x2) - left - 1) / 2.0,
            static_cast<double>(top) + static_cast<double>(std::max(y1, y2) - top - 1) / 2.0};
}
