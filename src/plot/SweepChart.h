#pragma once

#include "sweep/SweepSummary.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

// Precision, recall and F1 against the measured average degree: each mean a
// line, its 95 % band a shaded area, drawn with Qt Charts. Needs a
// QApplication, since a chart is a graphics widget.
void PaintSweepChart(QPainter& painter, const QRectF& target, const std::vector<DegreeSummary>& summary,
                     const QString& title);
