/*
 * Holds the steps the charts share: NewChart first, then the caller adds its series, and
 * AttachAxesAndPaint last, as it connects only the series present by then.
 */
#include "plot/ChartRendering.h"

QChart& NewChart(QGraphicsScene& scene, const QString& title)
{
    auto* chart = new QChart();  // the scene owns it once added
    scene.addItem(chart);
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return *chart;
}

QValueAxis* ScoreAxis(QChart& chart, const QString& title)
{
    auto* axis = new QValueAxis(&chart);
    axis->setTitleText(title);
    axis->setRange(0.0, 1.0);
    // Eleven ticks bound ten steps: 0.0, 0.1, up to 1.0.
    axis->setTickCount(11);
    return axis;
}

void AttachAxesAndPaint(QGraphicsScene& scene, QChart& chart, QValueAxis* x, QValueAxis* y, Qt::Alignment legend,
                        QPainter& painter, const QRectF& target)
{
    // An axis must belong to the chart before a series can be attached to it.
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart.legend()->setAlignment(legend);
    // No view lays the chart out, so it gets the target's size by hand; with a scene rectangle of
    // the same size, rendering does not scale it.
    chart.resize(target.size());
    scene.setSceneRect(QRectF(QPointF(0, 0), target.size()));
    scene.render(&painter, target, scene.sceneRect());
}
