#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QRectF>
#include <QValueAxis>

// Puts the axes on the chart, below and left, with every series on them,
// the legend where `legend` says, and paints the scene that holds the
// chart into `target`.
void AttachAxesAndPaint(QGraphicsScene& scene, QChart& chart, QValueAxis* x, QValueAxis* y, Qt::Alignment legend,
                        QPainter& painter, const QRectF& target);
