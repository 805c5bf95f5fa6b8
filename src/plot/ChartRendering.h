#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QRectF>
#include <QValueAxis>

// A chart without animation or rounded corners, titled, in `scene`, which
// owns it.
QChart& NewChart(QGraphicsScene& scene, const QString& title);

// An axis of the chart from 0 to 1 in tenths, for a score.
QValueAxis* ScoreAxis(QChart& chart, const QString& title);

// Puts the axes on the chart, below and left, with every series on them,
// the legend where `legend` says, and paints the scene that holds the
// chart into `target`.
void AttachAxesAndPaint(QGraphicsScene& scene, QChart& chart, QValueAxis* x, QValueAxis* y, Qt::Alignment legend,
                        QPainter& painter, const QRectF& target);
