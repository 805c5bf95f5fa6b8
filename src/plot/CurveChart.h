#pragma once

#include "sweep/CurveSummary.h"

#include <QPainter>
#include <QRectF>
#include <QString>

// Precision against recall: each scored detector's threshold curve over
// each degree band a line (a colour a band, a dash pattern a detector), the
// sweep's other detectors a marker for each band beside them, drawn with Qt
// Charts. Needs a QApplication, since a chart is a graphics widget.
void PaintCurveChart(QPainter& painter, const QRectF& target, const CurveSummary& summary, const QString& title);
