/*
 * Draws precision against recall, with curves as lines and single results as markers. Colour
 * follows the band in both, found from its place in summary.Bands, while dash and marker shape
 * follow the detector. Each result becomes a series on a chart in a local scene. The shared axes
 * are attached once all series are in, and the scene is painted before it goes out of scope with
 * everything it owns.
 */
#include "plot/CurveChart.h"

#include "plot/ChartRendering.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Colours told apart by most readers, colour-blind ones too (Okabe and Ito), one a band.
const QColor BandColours[] = {QColor(230, 159, 0), QColor(0, 114, 178), QColor(0, 158, 115), QColor(204, 121, 167),
                              QColor(213, 94, 0),  QColor(86, 180, 233), QColor(0, 0, 0)};
// One a curved detector, so that a curve is told by its line, not its colour alone.
const Qt::PenStyle DetectorDashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
// One shape a detector among the single points, where there is no line to carry a dash pattern.
const QScatterSeries::MarkerShape PointShapes[] = {QScatterSeries::MarkerShapeCircle,
                                                   QScatterSeries::MarkerShapeRectangle,
                                                   QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeStar};

// Gives the band's place in summary.Bands, matching both limits exactly. A band that is not listed
// gives Bands.size(), which is no valid index into Bands; BandColour wraps it before use.
std::size_t BandIndex(const CurveSummary& summary, const DegreeBand& band)
{
    const auto at = std::find_if(summary.Bands.begin(), summary.Bands.end(),
                                 [&](const DegreeBand& b) { return b.Low == band.Low && b.High == band.High; });
    return static_cast<std::size_t>(std::distance(summary.Bands.begin(), at));
}

// Numbers detectors by first appearance in the given list: for rows A, A, B, detector A is 0 and B
// is 1. Curves and points are numbered separately, so the first of each gets index 0 in its own
// table of looks.
template <class Item>
std::size_t DetectorIndex(const std::vector<Item>& items, const std::string& detector)
{
    std::vector<std::string> names;
    for (const Item& item : items)
        if (std::find(names.begin(), names.end(), item.Detector) == names.end())
            names.push_back(item.Detector);
    return static_cast<std::size_t>(std::distance(names.begin(), std::find(names.begin(), names.end(), detector)));
}

QColor BandColour(const CurveSummary& summary, const DegreeBand& band)
{
    // There are seven colours, so an eighth band (index 7) starts again at the first.
    return BandColours[BandIndex(summary, band) % std::size(BandColours)];
}

QString AreaText(const std::optional<double>& area)
{
    // Three decimals: an area of 0.87654 reads 0.877. A missing area is said in words, which keeps
    // it apart from an area of 0.
    return area ? QStringLiteral(" (area %1)").arg(*area, 0, 'f', 3) : QStringLiteral(" (no area)");
}

// The chart owns the series it is given.
void AddCurve(QChart& chart, const CurveSummary& summary, const BandCurve& curve)
{
    auto* line = new QLineSeries(&chart);
    // A threshold that lacks either score has no place on the chart and is left out; the line then
    // joins its neighbours directly.
    for (const CurvePoint& p : curve.Points)
        if (p.Point.Precision && p.Point.Recall)
            line->append(*p.Point.Recall, *p.Point.Precision);
    // With four patterns, a fifth detector is drawn solid again.
    const std::size_t dash = DetectorIndex(summary.Curves, curve.Detector) % std::size(DetectorDashes);
    line->setPen(QPen(BandColour(summary, curve.Band), 2.0, DetectorDashes[dash]));
    line->setName(QString::fromStdString(curve.Detector + ", " + curve.Band.Label()) + AreaText(curve.Area));
    chart.addSeries(line);
}

void AddPoint(QChart& chart, const CurveSummary& summary, const BandPoint& point)
{
    // Leaving before the series is made also keeps the legend free of an entry without a marker. A
    // curve without points, in contrast, is still added and named.
    if (!point.Point.Precision || !point.Point.Recall)
        return;
    auto* marker = new QScatterSeries(&chart);
    marker->append(*point.Point.Recall, *point.Point.Precision);
    const std::size_t shape = DetectorIndex(summary.Points, point.Detector) % std::size(PointShapes);
    marker->setMarkerShape(PointShapes[shape]);
    marker->setMarkerSize(11.0);
    marker->setColor(BandColour(summary, point.Band));
    marker->setBorderColor(Qt::black);
    marker->setName(QString::fromStdString(point.Detector + ", " + point.Band.Label()));
    chart.addSeries(marker);
}

}  // namespace

void PaintCurveChart(QPainter& painter, const QRectF& target, const CurveSummary& summary, const QString& title)
{
    QGraphicsScene scene;
    QChart& chart = NewChart(scene, title);
    for (const BandCurve& curve : summary.Curves)
        AddCurve(chart, summary, curve);
    for (const BandPoint& point : summary.Points)
        AddPoint(chart, summary, point);
    QValueAxis* x = ScoreAxis(chart, "recall (pooled over the band's networks)");
    QValueAxis* y = ScoreAxis(chart, "precision (pooled over the band's networks)");
    // Comes after both loops, since series added later would have no axes.
    AttachAxesAndPaint(scene, chart, x, y, Qt::AlignRight, painter, target);
}
