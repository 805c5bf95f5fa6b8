#include "draw/ImageCanvas.h"

#include "draw/EllipsePainter.h"
#include "model/StopPoll.h"

#include <QPainter>

namespace {

// 100 dpi: what a picture made without a Qt application states, as the
// command's drawing always has; with an application the screen's would be
// taken, so the same drawing saved from the Python module would differ.
constexpr int DotsPerMeter = 3937;

}  // namespace

ImageCanvas::ImageCanvas() : image_(Side, Side, QImage::Format_RGB32)
{
    image_.setDotsPerMeterX(DotsPerMeter);
    image_.setDotsPerMeterY(DotsPerMeter);
    image_.fill(Qt::white);
}

void ImageCanvas::Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    // Most nodes of a large network lie outside the picture: no painter for them.
    if (!EllipseShows(image_.size(), x1, y1, x2, y2))
        return;
    QPainter painter(&image_);
    PaintEllipse(painter, image_.size(), pen_, brush_, x1, y1, x2, y2);
}

void ImageCanvas::Links(const NetworkLinks& links, const WorkStop* stop)
{
    if (links.Empty())
        return;
    QPainter painter(&image_);
    PaintLinks(painter, links, DrawingCentre, QRectF(QPointF(0, 0), QSizeF(image_.size())), stop);
}

void ImageCanvas::Replay(const std::vector<RecordedEllipse>& ellipses, const WorkStop* stop)
{
    StopPoll poll(stop);
    for (std::size_t k = 0; k < ellipses.size(); ++k) {
        poll.Check(static_cast<std::int64_t>(k));
        const RecordedEllipse& ellipse = ellipses[k];
        SetPenColour(ellipse.Pen);
        SetBrushStyle(ellipse.Brush);
        Ellipse(ellipse.X1, ellipse.Y1, ellipse.X2, ellipse.Y2);
    }
}

QPointF DrawingCentre(const NodePosition& node)
{
    return EllipseCentre(std::int64_t{node.X} + 2, std::int64_t{node.Y} + 2, std::int64_t{node.X} - 2,
                         std::int64_t{node.Y} - 2);
}
