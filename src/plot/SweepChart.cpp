/*
 * Draws mean scores with shaded bands against the measured degree. When any row names a detector,
 * the chart shows one F1 line a detector; otherwise it shows precision, recall and F1 of all rows
 * together. Both ways go through AddMetric, which a MetricLook tells the score to read and the
 * name and colour to use. The x axis is fitted to the data, the y axis is the shared score axis,
 * and the chart is painted before its local scene ends.
 */
#include "plot/SweepChart.h"

#include <QAreaSeries>
#include "plot/ChartRendering.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <iterator>
#include <string>
#include <memory>

namespace {

// Says which score to plot and how. Metric is a pointer to member, so one AddMetric serves all
// three scores. Name is only borrowed and must stay valid while AddMetric runs.
struct MetricLook {
    const char* Name;
    MeanWithBand DegreeSummary::*Metric;
    QColor Colour;
};

const MetricLook Metrics[] = {
    {"precision", &DegreeSummary::Precision, QColor(213, 94, 0)},
    {"recall", &DegreeSummary::Recall, QColor(0, 114, 178)},
    {"F1", &DegreeSummary::F1, QColor(0, 158, 115)},
};

// The chart owns the series it is given.
void AddMetric(QChart& chart, const std::vector<DegreeSummary>& summary, const MetricLook& look)
{
    // All three have the chart as parent. For upper and lower that matters most: they are never
    // added as series of their own, and the area series reads them without owning them.
    auto* mean = new QLineSeries(&chart);
    auto* upper = new QLineSeries(&chart);
    auto* lower = new QLineSeries(&chart);
    for (const DegreeSummary& s : summary) {
        const MeanWithBand& m = s.*look.Metric;
        // A row without a mean is left out of line and band alike, so the three series keep the
        // same x values.
        if (!m.Mean)
            continue;
        // A score lies in [0, 1], and so does its mean: the band is drawn within.
        mean->append(s.MeanDegree, *m.Mean);
        // An upper limit of 1.03 is drawn at 1.0. Where a limit is missing the mean stands in, so
        // the band has no width on that side.
        upper->append(s.MeanDegree, std::min(1.0, m.High.value_or(*m.Mean)));
        lower->append(s.MeanDegree, std::max(0.0, m.Low.value_or(*m.Mean)));
    }
    auto* band = new QAreaSeries(upper, lower);
    QColor fill = look.Colour;
    // Alpha 50 of 255 lets overlapping bands and the grid show through.
    fill.setAlpha(50);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    // The band goes in before the mean, so that the line is drawn over the shading.
    chart.addSeries(band);
    mean->setName(look.Name);
    mean->setPen(QPen(look.Colour, 2.0));
    mean->setPointsVisible(true);
    chart.addSeries(mean);
    // Only the means are named in the legend; their bands go unnamed.
    for (QLegendMarker* marker : chart.legend()->markers(band))
        marker->setVisible(false);
}

// The detectors in the order the summary first names them.
std::vector<std::string> DetectorsOf(const std::vector<DegreeSummary>& summary)
{
    // A linear search keeps first-seen order, which a sorted set would lose; that order picks each
    // detector's colour.
    std::vector<std::string> detectors;
    for (const DegreeSummary& s : summary)
        if (std::find(detectors.begin(), detectors.end(), s.Detector) == detectors.end())
            detectors.push_back(s.Detector);
    return detectors;
}

// Colours told apart by most readers, colour-blind ones too (Okabe and Ito).
const QColor DetectorColours[] = {QColor(0, 158, 115), QColor(213, 94, 0), QColor(0, 114, 178), QColor(204, 121, 167),
                                  QColor(230, 159, 0),  QColor(86, 180, 233), QColor(0, 0, 0),    QColor(240, 228, 66)};

void AddDetectorsF1(QChart& chart, const std::vector<DegreeSummary>& summary)
{
    const std::vector<std::string> detectors = DetectorsOf(summary);
    for (std::size_t k = 0; k < detectors.size(); ++k) {
        // Each detector gets its own rows in their original order, because AddMetric joins the
        // points in the order it meets them.
        std::vector<DegreeSummary> own;
        std::copy_if(summary.begin(), summary.end(), std::back_inserter(own),
                     [&](const DegreeSummary& s) { return s.Detector == detectors[k]; });
        // Kept in a variable because the look holds only a pointer to these characters.
        const std::string name = "F1 " + detectors[k];
        // Eight colours, so the ninth detector (k = 8) takes the first again.
        AddMetric(chart, own, {name.c_str(), &DegreeSummary::F1, DetectorColours[k % std::size(DetectorColours)]});
    }
}

double HighestDegree(const std::vector<DegreeSummary>& summary)
{
    // Starting at 1 gives the axis a width even when the summary is empty or its degrees are all
    // 0.
    double highest = 1.0;
    for (const DegreeSummary& s : summary)
        highest = std::max(highest, s.MeanDegree);
    return highest;
}

}  // namespace

void PaintSweepChart(QPainter& painter, const QRectF& target, const std::vector<DegreeSummary>& summary,
                     const QString& title)
{
    QGraphicsScene scene;
    QChart& chart = NewChart(scene, title);
    // One named row is enough to switch the whole chart; rows with an empty name then form a group
    // of their own.
    const bool named = std::any_of(summary.begin(), summary.end(), [](const DegreeSummary& s) { return !s.Detector.empty(); });
    if (named) {
        AddDetectorsF1(chart, summary);
    } else {
        for (const MetricLook& look : Metrics)
            AddMetric(chart, summary, look);
    }
    auto* x = new QValueAxis(&chart);
    x->setTitleText("average degree (measured)");
    // Five percent of room on the right: a highest degree of 12 gives a range up to 12.6, which
    // applyNiceNumbers then rounds to even steps.
    x->setRange(0.0, HighestDegree(summary) * 1.05);
    x->applyNiceNumbers();
    x->setLabelFormat("%.0f");
    QValueAxis* y = ScoreAxis(chart, "score (mean over seeds, 95% band)");
    AttachAxesAndPaint(scene, chart, x, y, Qt::AlignBottom, painter, target);
}
