/*
 * Chooses the rectangle of the network plane that a picture shows and paints recorded marks and
 * links into it. Both FrameAround overloads gather node positions into an Extent, which FrameOf
 * widens by a margin and scales down if needed. PaintInFrame then shifts coordinates by the
 * frame's corner itself and leaves only the scaling to the painter.
 */
#include "draw/PictureFrame.h"

#include "draw/EllipsePainter.h"
#include "draw/ImageCanvas.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Extent {
    // The limits start inverted, so the first point added sets all four, and Left stays above
    // Right exactly while nothing has been added.
    std::int64_t Left = std::numeric_limits<std::int64_t>::max();
    std::int64_t Top = std::numeric_limits<std::int64_t>::max();
    std::int64_t Right = std::numeric_limits<std::int64_t>::min();
    std::int64_t Bottom = std::numeric_limits<std::int64_t>::min();

    void Add(std::int64_t x, std::int64_t y)
    {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
    }
    bool Empty() const { return Left > Right; }
};

PictureFrame FrameOf(const Extent& extent)
{
    // Without points the limits are still the extremes of the type, and the subtractions below
    // would overflow.
    if (extent.Empty())
        return WindowFrame();
    PictureFrame frame;
    frame.Left = extent.Left - FittedMargin;
    frame.Top = extent.Top - FittedMargin;
    // Both end pixels count, hence the 1: nodes from x = 0 to 100 give Left = -10 and Width = 121.
    frame.Width = extent.Right - extent.Left + 1 + 2 * FittedMargin;
    frame.Height = extent.Bottom - extent.Top + 1 + 2 * FittedMargin;
    const auto longer = static_cast<double>(std::max(frame.Width, frame.Height));
    // Never enlarges: a 4000 x 1000 frame gets scale 0.5, a 300 x 200 one keeps 1.
    frame.Scale = std::min(1.0, FittedSideLimit / longer);
    return frame;
}

}  // namespace

QSize PictureFrame::PixelSize() const
{
    // Rounded up so that a partly covered last row or column is kept; a side is never less than
    // one pixel.
    return {std::max(1, static_cast<int>(std::ceil(static_cast<double>(Width) * Scale))),
            std::max(1, static_cast<int>(std::ceil(static_cast<double>(Height) * Scale)))};
}

void PictureFrame::Apply(QPainter& painter) const
{
    // Scales only. Callers subtract Left and Top from their coordinates first.
    painter.scale(Scale, Scale);
}

QPointF InPicture(const PictureFrame& frame, const NodePosition& p)
{
    // The half pixel is added before scaling, so at scale 0.5 the frame's first pixel has its
    // centre at 0.25.
    return {(static_cast<double>(p.X - frame.Left) + 0.5) * frame.Scale,
            (static_cast<double>(p.Y - frame.Top) + 0.5) * frame.Scale};
}

PictureFrame WindowFrame()
{
    return {0, 0, ImageCanvas::Side, ImageCanvas::Side, 1.0};
}

PictureFrame FrameAround(std::span<const NodePosition> nodes)
{
    Extent extent;
    for (const NodePosition& p : nodes)
        extent.Add(p.X, p.Y);
    return FrameOf(extent);
}

PictureFrame FrameAround(const std::vector<RecordedEllipse>& ellipses)
{
    // Every mark is drawn around its node, from (X + 2, Y + 2) to (X - 2, Y - 2).
    Extent extent;
    for (const RecordedEllipse& e : ellipses)
        extent.Add((e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2);
    return FrameOf(extent);
}

void PaintInFrame(QPainter& painter, const PictureFrame& frame, const std::vector<RecordedEllipse>& ellipses,
                  const NetworkLinks& links, const WorkStop* stop)
{
    const QSize pixels = frame.PixelSize();
    // Filled before the scale is applied, since `pixels` is already in picture pixels.
    painter.fillRect(QRect(QPoint(0, 0), pixels), Qt::white);
    painter.save();
    frame.Apply(painter);
    // Node files hold ints, so a frame may be wider than an int; the painter's coordinates are not.
    constexpr std::int64_t widest = std::numeric_limits<int>::max() / 2;
    // The visible area in unscaled network pixels, against which links and marks are culled;
    // clamped because QSize holds ints.
    const QSize plane(static_cast<int>(std::min(frame.Width, widest)), static_cast<int>(std::min(frame.Height, widest)));
    const QPointF origin(static_cast<double>(frame.Left), static_cast<double>(frame.Top));
    PaintLinks(
        painter, links, [&origin](const NodePosition& node) { return DrawingCentre(node) - origin; },
        QRectF(QPointF(0, 0), QSizeF(plane)), stop);
    StopPoll poll(stop);
    for (std::size_t k = 0; k < ellipses.size(); ++k) {
        poll.Check(static_cast<std::int64_t>(k));
        const RecordedEllipse& e = ellipses[k];
        // Shifted in 64-bit integers, so the mark keeps its exact size and place relative to the
        // links beneath it.
        PaintEllipse(painter, plane, e.Pen, e.Brush, e.X1 - frame.Left, e.Y1 - frame.Top, e.X2 - frame.Left,
                     e.Y2 - frame.Top);
    }
    painter.restore();
}
