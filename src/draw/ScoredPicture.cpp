/*
 * Paints a scored network picture through a QPainter: the field, then links, rings, node discs and
 * obstacle marks, with a legend in a strip to the right. Two constant tables, indexed by the style
 * enums, give colours, sizes and labels to both the picture and the legend, so the two agree. The
 * legend's entries are worked out from what the scene holds, and the picture's size is taken from
 * the same list. A caller sizes its canvas with ScoredPictureSize and then calls
 * PaintScoredPicture with the same frame and scene.
 */
#include "draw/ScoredPicture.h"

#include "draw/FieldShapes.h"
#include "draw/LinkLines.h"
#include "model/StopPoll.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// One row of the table below. The painters find a row by position, not by searching for Style,
// while the legend reads Style to see whether the row is in use.
struct StyleLook {
    NodeStyle Style;
    QColor Colour;
    double Radius;  // picture pixels
    const char* Label;
};

// Colours apart for the common kinds of colour blindness: blue and orange
// for the two flagged-right kinds, vermilion and purple for the errors.
const std::array<StyleLook, 7> Looks{{
    {NodeStyle::Plain, QColor(0, 0, 0), 2.0, "node"},
    {NodeStyle::Unjudged, QColor(185, 185, 185), 1.5, "not judged"},
    {NodeStyle::Found, QColor(0, 114, 178), 3.5, "found"},
    {NodeStyle::Accepted, QColor(86, 180, 233), 3.5, "accepted (near boundary)"},
    {NodeStyle::FalseAlarm, QColor(213, 94, 0), 3.5, "false alarm"},
    {NodeStyle::Missed, QColor(204, 121, 167), 3.5, "missed"},
    {NodeStyle::Interior, QColor(0, 158, 115), 2.5, "interior"},
}};

// Uses the enumerator's value as the index, so the rows must stand in the order of NodeStyle:
// Missed is 5 and takes the sixth row. A new style needs its row at the same place.
const StyleLook& LookOf(NodeStyle style) { return Looks[static_cast<std::size_t>(style)]; }

constexpr double OutlineRadius = 5.5;

// Goes over the nodes three times: two passes of discs, then the outlines, so no disc covers an
// outline. Styles and Outlined are read by node index without a check and must be as long as
// Nodes.
void PaintNodes(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene, const WorkStop* stop)
{
    painter.setPen(Qt::NoPen);
    // Unjudged and plain nodes first, so the judged ones stay on top.
    for (const bool judged : {false, true}) {
        StopPoll poll(stop);
        for (std::size_t i = 0; i < scene.Nodes.size(); ++i) {
            poll.Check(static_cast<std::int64_t>(i));
            const NodeStyle style = scene.Styles[i];
            // The bracket is true for a judged style; a node whose answer differs from the current
            // pass is left to the other one.
            if ((style != NodeStyle::Unjudged && style != NodeStyle::Plain) != judged)
                continue;
            const StyleLook& look = LookOf(style);
            painter.setBrush(look.Colour);
            painter.drawEllipse(InPicture(frame, scene.Nodes[i]), look.Radius, look.Radius);
        }
    }
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::NoBrush);
    StopPoll poll(stop);
    for (std::size_t i = 0; i < scene.Nodes.size(); ++i) {
        poll.Check(static_cast<std::int64_t>(i));
        if (scene.Outlined[i])
            painter.drawEllipse(InPicture(frame, scene.Nodes[i]), OutlineRadius, OutlineRadius);
    }
}

// An enclosing ring: darker and wider than a link, so that it shows over them.
QPen RingPen() { return QPen(QColor(20, 60, 140), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The ids in a ring index Nodes unchecked, so each must be a valid node id.
void PaintRings(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene)
{
    // Not a pen set without them: a picture without borders stays as it was.
    if (scene.Rings.empty())
        return;
    painter.setPen(RingPen());
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<int>& ring : scene.Rings) {
        // One node makes no line, and an empty ring would have no front() to close on.
        if (ring.size() < 2)
            continue;
        // A polyline back to its first node, rather than a polygon: the SVG
        // then lists the ring's nodes as its points, in the ring's order.
        QPolygonF line;
        // One point more than the ring has nodes, for the return to the start: a ring of 4 gives 5
        // points.
        line.reserve(static_cast<qsizetype>(ring.size() + 1));
        for (const int id : ring)
            line << InPicture(frame, scene.Nodes[static_cast<std::size_t>(id)]);
        line << line.front();
        painter.drawPolyline(line);
    }
}

struct MarkLook {
    BorderMarkStyle Style;
    QColor Fill;
    const char* Label;
};

// Of the same palette: green for enclosed, yellow for found, vermilion for
// missed, white for an obstacle the truth does not see.
const std::array<MarkLook, 4> MarkLooks{{
    {BorderMarkStyle::Enclosed, QColor(0, 158, 115), "obstacle enclosed"},
    {BorderMarkStyle::Found, QColor(240, 228, 66), "obstacle found"},
    {BorderMarkStyle::Missed, QColor(213, 94, 0), "obstacle missed"},
    {BorderMarkStyle::Unseen, QColor(255, 255, 255), "obstacle unseen"},
}};

// Same rule as for the node styles: the rows follow the order of BorderMarkStyle.
const MarkLook& LookOf(BorderMarkStyle style) { return MarkLooks[static_cast<std::size_t>(style)]; }

}  // namespace

QColor BorderMarkFill(BorderMarkStyle style) { return LookOf(style).Fill; }

namespace {

constexpr double MarkRadius = 6.0;

// The radius is half the diagonal, not half a side: centre (50, 50) with radius 6 gives (50, 44),
// (56, 50), (50, 56) and (44, 50).
QPolygonF Diamond(QPointF centre, double radius)
{
    return QPolygonF({centre + QPointF(0, -radius), centre + QPointF(radius, 0), centre + QPointF(0, radius),
                      centre + QPointF(-radius, 0)});
}

void PaintBorderMarks(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene)
{
    if (scene.BorderMarks.empty())
        return;
    painter.setPen(QPen(Qt::black, 1.0));
    for (const BorderMark& mark : scene.BorderMarks) {
        painter.setBrush(LookOf(mark.Style).Fill);
        painter.drawPolygon(Diamond(InPicture(frame, mark.At), MarkRadius));
    }
}

// Shape decides which fields count: a Line uses only Stroke, a Ring only Radius, while a Disc and
// a Diamond use Fill, Radius and Stroke.
struct LegendEntry {
    enum class Marker { Disc, Ring, Line, Diamond };
    QString Label;
    QColor Fill;
    double Radius;
    Marker Shape = Marker::Disc;
    QPen Stroke = QPen(Qt::NoPen);  // a line's
};

bool HasObstacles(const ScoredScene& scene)
{
    return !scene.Holes.empty() || (scene.Geometry && !scene.Geometry->Obstacles.empty());
}

// What a scene adds to the legend besides its obstacles.
void AddSceneEntries(std::vector<LegendEntry>& entries, const Scene& geometry)
{
    using Marker = LegendEntry::Marker;
    if (geometry.Mask)
        entries.push_back({QStringLiteral("floor plan (black pixels)"), MaskColour(), 5.0});
    // Fewer than three points enclose no area, so there is no outside to explain.
    if (geometry.Outline.size() >= 3)
        entries.push_back({QStringLiteral("outside the field"), OutsideFill(), 5.0, Marker::Disc, OutlinePen()});
    if (!geometry.RangeRegions.empty())
        entries.push_back({QStringLiteral("range region"), Qt::transparent, 0.0, Marker::Line, RangeRegionPen()});
}

// The rings and each kind of mark the scene shows.
void AddBorderEntries(std::vector<LegendEntry>& entries, const ScoredScene& scene)
{
    using Marker = LegendEntry::Marker;
    if (!scene.Rings.empty())
        entries.push_back({QStringLiteral("enclosing ring"), Qt::transparent, 0.0, Marker::Line, RingPen()});
    // Flags first, entries after: many marks of one kind still give one entry, and the order is
    // the table's, not the scene's.
    std::array<bool, MarkLooks.size()> used{};
    for (const BorderMark& mark : scene.BorderMarks)
        used[static_cast<std::size_t>(mark.Style)] = true;
    for (const MarkLook& look : MarkLooks)
        if (used[static_cast<std::size_t>(look.Style)])
            entries.push_back({QString::fromUtf8(look.Label), look.Fill, MarkRadius, Marker::Diamond, QPen(Qt::black, 1.0)});
}

// ScoredPictureSize counts these entries and PaintLegend draws them, so whatever is added here
// also counts towards the height of a picture with borders.
std::vector<LegendEntry> LegendOf(const ScoredScene& scene)
{
    std::array<bool, Looks.size()> used{};
    for (const NodeStyle style : scene.Styles)
        used[static_cast<std::size_t>(style)] = true;
    std::vector<LegendEntry> entries;
    for (const StyleLook& look : Looks)
        if (used[static_cast<std::size_t>(look.Style)])
            entries.push_back({QString::fromUtf8(look.Label), look.Colour, look.Radius});
    // Added whether or not a node is outlined.
    entries.push_back({QString::fromUtf8("α-boundary (ringed)"), Qt::transparent, OutlineRadius, LegendEntry::Marker::Ring});
    if (HasObstacles(scene))
        entries.push_back({scene.Geometry ? QStringLiteral("obstacle") : QStringLiteral("hole"), ObstacleFill(), 5.0});
    if (scene.Geometry)
        AddSceneEntries(entries, *scene.Geometry);
    AddBorderEntries(entries, scene);
    // No fill, no pen and radius 0: the marker is invisible and only the text shows.
    if (!scene.Detector.empty())
        entries.push_back({QStringLiteral("detector: ") + QString::fromStdString(scene.Detector), Qt::transparent, 0.0});
    return entries;
}

// Sets the pen and brush it needs and leaves them set, so the caller must choose its own pen again
// before drawing text.
void PaintMarker(QPainter& painter, const LegendEntry& entry, QPointF marker)
{
    using Marker = LegendEntry::Marker;
    if (entry.Shape == Marker::Line) {
        painter.setPen(entry.Stroke);
        painter.drawLine(marker - QPointF(8, 0), marker + QPointF(8, 0));
        return;
    }
    if (entry.Shape == Marker::Diamond) {
        painter.setPen(entry.Stroke);
        painter.setBrush(entry.Fill);
        painter.drawPolygon(Diamond(marker, entry.Radius));
        return;
    }
    const bool ring = entry.Shape == Marker::Ring;
    // The same pen as the outlines in PaintNodes, so the sample looks like the real thing.
    painter.setPen(ring ? QPen(Qt::black, 1.2) : entry.Stroke);
    painter.setBrush(ring ? QBrush(Qt::NoBrush) : QBrush(entry.Fill));
    painter.drawEllipse(marker, entry.Radius, entry.Radius);
}

constexpr int LegendLine = 16;
// Used as a minimum, 8 * 16 + 16 = 144 pixels: a lower field still gets a picture this high.
constexpr int LegendHeightLimit = 8 * LegendLine + 16;

void PaintLegend(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene)
{
    const std::vector<LegendEntry> entries = LegendOf(scene);
    const double left = frame.PixelSize().width();
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QPen(QColor(160, 160, 160), 1.0));
    // The half pixel centres the one-pixel line on a pixel column, which keeps it sharp under
    // antialiasing.
    painter.drawLine(QPointF(left + 0.5, 0), QPointF(left + 0.5, frame.PixelSize().height()));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LegendEntry& entry = entries[k];
        // Entries stand 16 pixels apart: the first marker is at y = 16, the fourth (k = 3) at 12 +
        // 48 + 4 = 64.
        const QPointF marker(left + 16, 12 + LegendLine * static_cast<double>(k) + 4);
        PaintMarker(painter, entry, marker);
        painter.setPen(Qt::black);
        // drawText takes the baseline, so 4 pixels below the marker's centre sets the 12-pixel
        // text about level with it.
        painter.drawText(QPointF(left + 30, marker.y() + 4), entry.Label);
    }
}

}  // namespace

QSize ScoredPictureSize(const PictureFrame& frame, const ScoredScene& scene)
{
    const QSize field = frame.PixelSize();
    // Where borders are shown, the entries are counted as well: 11 of them need 12 + 176 + 8 = 196
    // pixels.
    int height = std::max(field.height(), LegendHeightLimit);
    // A legend with the borders' entries may need more; one without keeps the picture's old size.
    if (!scene.Rings.empty() || !scene.BorderMarks.empty())
        height = std::max(height, 12 + LegendLine * static_cast<int>(LegendOf(scene).size()) + 8);
    return {field.width() + LegendWidth, height};
}

// Later layers cover earlier ones, so the order of the calls is the stacking order. When a stop
// throws, the picture is left part-painted, without its legend and with the clip still set on the
// painter.
void PaintScoredPicture(QPainter& painter, const PictureFrame& frame, const ScoredScene& scene, const WorkStop* stop)
{
    // Done before the clip is set, so that the legend's strip turns white too.
    painter.fillRect(QRect(QPoint(0, 0), ScoredPictureSize(frame, scene)), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Keeps discs, marks and links at the frame's edge from running into the legend.
    painter.setClipRect(QRect(QPoint(0, 0), frame.PixelSize()));
    if (scene.Geometry)
        PaintSceneField(painter, frame, *scene.Geometry, scene.Holes);
    else
        PaintHoles(painter, frame, scene.Holes);
    PaintLinks(
        painter, {scene.Nodes, scene.Links}, [&frame](const NodePosition& node) { return InPicture(frame, node); },
        QRectF(QPointF(0, 0), QSizeF(frame.PixelSize())), stop);
    PaintRings(painter, frame, scene);
    PaintNodes(painter, frame, scene, stop);
    PaintBorderMarks(painter, frame, scene);
    // The legend lies wholly outside the clip and would not appear without this.
    painter.setClipping(false);
    PaintLegend(painter, frame, scene);
}
