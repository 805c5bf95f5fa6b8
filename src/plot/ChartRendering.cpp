#include "plot/ChartRendering.h"

void AttachAxesAndPaint(QGraphicsScene& scene, QChart& chart, QValueAxis* x, QValueAxis* y, Qt::Alignment legend,
                        QPainter& painter, const QRectF& target)
{
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart.legend()->setAlignment(legend);
    chart.resize(target.size());
    scene.setSceneRect(QRectF(QPointF(0, 0), target.size()));
    scene.render(&painter, target, scene.sceneRect());
}
