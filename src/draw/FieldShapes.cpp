/*
 * Paints the field that lies beneath a network's links and nodes, with positions passed through
 * InPicture to become picture pixels. PaintSceneField works from back to front: outside fill,
 * mask, obstacles, range regions, outline, each able to cover what came before. It restores the
 * painter afterwards, while PaintHoles, which draws round holes alone, leaves its pen and brush
 * set.
 */
#include "draw/FieldShapes.h"

#include "draw/MaskLayer.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <variant>

namespace {

QPen ObstaclePen() { return QPen(QColor(120, 150, 200), 1.0); }

QPolygonF PolygonIn(const PictureFrame& frame, const std::vector<NodePosition>& vertices)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(vertices.size()));
    for (const NodePosition& vertex : vertices)
        polygon << InPicture(frame, vertex);
    return polygon;
}

void PaintCircle(QPainter& painter, const PictureFrame& frame, const CircularHole& hole)
{
    const QPointF centre = InPicture(frame, {hole.CentreX, hole.CentreY});
    // A radius is a length, so it takes the scale alone, without the frame's offset.
    const double radius = hole.Radius * frame.Scale;
    painter.drawEllipse(centre, radius, radius);
}

// Everything of the picture outside the outline, so the room left inside reads as the field.
void PaintOutside(QPainter& painter, const PictureFrame& frame, const std::vector<NodePosition>& outline)
{
    const QSize size = frame.PixelSize();
    QPainterPath outside;
    // With the odd-even rule a point inside the rectangle alone is filled, while one inside both
    // rectangle and outline counts twice and stays clear.
    outside.setFillRule(Qt::OddEvenFill);
    // One pixel of margin on each side: a picture 100 wide gets a rectangle from -1 to 101, whose
    // own edges stay out of sight.
    outside.addRect(QRectF(-1.0, -1.0, size.width() + 2.0, size.height() + 2.0));
    outside.addPolygon(PolygonIn(frame, outline));
    outside.closeSubpath();
    painter.fillPath(outside, OutsideFill());
}

void PaintMask(QPainter& painter, const PictureFrame& frame, const SceneMask& mask)
{
    const QImage layer = MaskLayer(mask, frame, MaskColour());
    // A null layer means no black pixel falls within the frame.
    if (!layer.isNull())
        painter.drawImage(QPointF(0, 0), layer);
}

void PaintObstacles(QPainter& painter, const PictureFrame& frame, const Scene& scene, const std::vector<CircularHole>& holes)
{
    painter.setPen(ObstaclePen());
    painter.setBrush(ObstacleFill());
    for (const Obstacle& obstacle : scene.Obstacles) {
        // Whatever is not a circle must be a PolygonShape: std::get throws for another
        // alternative, so a new obstacle type needs its own branch here.
        if (const auto* circle = std::get_if<CircularHole>(&obstacle))
            PaintCircle(painter, frame, *circle);
        else
            painter.drawPolygon(PolygonIn(frame, std::get<PolygonShape>(obstacle).Vertices));
    }
    // Wrapping the hole as an Obstacle compares both the kind and the value, so a hole the scene
    // already lists is not painted twice. The pen and brush set above still apply, and both sorts
    // look alike.
    for (const CircularHole& hole : holes)
        if (std::find(scene.Obstacles.begin(), scene.Obstacles.end(), Obstacle(hole)) == scene.Obstacles.end())
            PaintCircle(painter, frame, hole);
}

void PaintRangeRegions(QPainter& painter, const PictureFrame& frame, const std::vector<RangeRegion>& regions)
{
    painter.setPen(RangeRegionPen());
    painter.setBrush(Qt::NoBrush);
    for (const RangeRegion& region : regions)
        painter.drawPolygon(PolygonIn(frame, region.Area.Vertices));
}

}  // namespace

QColor ObstacleFill() { return {225, 235, 250}; }
QColor MaskColour() { return {120, 150, 200}; }
QColor OutsideFill() { return {236, 236, 236}; }
QPen OutlinePen() { return QPen(QColor(70, 70, 70), 1.5); }

QPen RangeRegionPen()
{
    QPen pen(QColor(80, 160, 80), 1.2, Qt::DashLine);
    // Qt measures dashes in pen widths: at 1.2 pixels wide, 4 and 3 become dashes of 4.8 pixels
    // and gaps of 3.6.
    pen.setDashPattern({4.0, 3.0});
    return pen;
}

void PaintHoles(QPainter& painter, const PictureFrame& frame, const std::vector<CircularHole>& holes)
{
    painter.setPen(ObstaclePen());
    painter.setBrush(ObstacleFill());
    for (const CircularHole& hole : holes)
        PaintCircle(painter, frame, hole);
}

void PaintSceneField(QPainter& painter, const PictureFrame& frame, const Scene& scene, const std::vector<CircularHole>& holes)
{
    painter.save();
    // Fewer than three vertices enclose no area, so such an outline counts as none and nothing is
    // shaded as outside.
    if (scene.Outline.size() >= 3)
        PaintOutside(painter, frame, scene.Outline);
    if (scene.Mask)
        PaintMask(painter, frame, *scene.Mask);
    PaintObstacles(painter, frame, scene, holes);
    PaintRangeRegions(painter, frame, scene.RangeRegions);
    // Drawn last, so that neither the outside fill nor an obstacle at the border hides the line.
    if (scene.Outline.size() >= 3) {
        painter.setPen(OutlinePen());
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(PolygonIn(frame, scene.Outline));
    }
    painter.restore();
}
