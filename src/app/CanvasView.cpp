#include "app/CanvasView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// Up to this many pixels a side, an ellipse notes its own rectangle; a larger
// one notes the whole picture. The rasterizer strays outside the rectangle,
// by up to a tenth of the longer side for a flat ellipse (2 pixels at 16, 49
// at 472 x 4), so the margin grows with the size; the node marks are 4 x 4.
constexpr std::uint64_t LargestNotedSide = 32;

// The pixels an ellipse between the two corners may change, within a picture of the given size.
QRect TouchedPixels(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QSize picture)
{
    const QRect whole(QPoint(0, 0), picture);
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t bottom = std::max(y1, y2);
    // In unsigned arithmetic, which cannot overflow for any pair of corners.
    const std::uint64_t width = static_cast<std::uint64_t>(right) - static_cast<std::uint64_t>(left);
    const std::uint64_t height = static_cast<std::uint64_t>(bottom) - static_cast<std::uint64_t>(top);
    if (width > LargestNotedSide || height > LargestNotedSide)
        return whole;
    const int margin = 2 + static_cast<int>(std::max(width, height) / 8);
    // Clamped to just beyond the margin outside the picture before the margin
    // is applied, so that no corner, however far out, overflows an int.
    const auto clamp = [margin](std::int64_t value, int side) {
        return static_cast<int>(std::clamp<std::int64_t>(value, -margin - 1, std::int64_t{side} + margin + 1));
    };
    const QPoint topLeft(clamp(left, picture.width()) - margin, clamp(top, picture.height()) - margin);
    const QPoint bottomRight(clamp(right, picture.width()) + margin, clamp(bottom, picture.height()) + margin);
    return QRect(topLeft, bottomRight) & whole;
}

}  // namespace

CanvasView::CanvasView(QWidget* parent) : QWidget(parent)
{
    // The picture covers the whole widget: nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    canvas_.Ellipse(x1, y1, x2, y2);
    const QRect touched = TouchedPixels(x1, y1, x2, y2, canvas_.Image().size());
    if (!touched.isEmpty())
        unshown_ = unshown_.united(touched);
}

void CanvasView::ShowPainted()
{
    if (unshown_.isEmpty())
        return;
    update(unshown_);
    unshown_ = {};
}

void CanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_.Image(), event->rect());
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}
