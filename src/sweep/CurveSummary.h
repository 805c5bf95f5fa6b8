#pragma once

#include "sweep/CurveRow.h"
#include "sweep/SweepRow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Consecutive target degrees of a sweep, both ends included.
struct DegreeBand {
    double Low = 0.0;
    double High = 0.0;

    bool Holds(double targetDegree) const { return targetDegree >= Low && targetDegree <= High; }
    // "degrees 6-14", or "degree 6" for a band of one.
    std::string Label() const;
};

// The sweep's distinct target degrees, ascending, cut into at most `most`
// bands of consecutive degrees, as equal in count as they can be (the lower
// bands get one more when they cannot).
std::vector<DegreeBand> DegreeBands(std::vector<double> targetDegrees, std::size_t most = 3);

// Precision and recall pooled over a band's networks: the counts summed,
// then divided, so a network weighs by its judged nodes.
struct PooledPoint {
    std::optional<double> Precision;
    std::optional<double> Recall;
};

struct CurvePoint {
    double Threshold = 0.0;
    PooledPoint Point;
};

// One scored detector's curve over one band's networks, thresholds ascending.
struct BandCurve {
    std::string Detector;
    DegreeBand Band;
    std::vector<CurvePoint> Points;
    std::optional<double> Area;  // AreaUnderCurve of its points
};

// A detector swept without a curve (the Run, say), pooled over a band's networks.
struct BandPoint {
    std::string Detector;
    DegreeBand Band;
    PooledPoint Point;
};

struct CurveSummary {
    std::vector<DegreeBand> Bands;
    // By detector in the order the rows first name them, then by band.
    std::vector<BandCurve> Curves;
    // The sweep's other detectors (rows whose detector has no curve, neither
    // as it is nor before any ':'), by detector then band.
    std::vector<BandPoint> Points;
};

// The curves of curve.csv's rows and the points of the sweep's other rows, over the bands of their target degrees.
CurveSummary SummariseCurves(const std::vector<CurveRow>& curve, const std::vector<SweepRow>& rows,
                             std::size_t bands = 3);

// The area under a precision-recall curve given as (recall, precision)
// points: taken in ascending recall (descending precision on equal recall),
// held flat at the first point's precision from recall 0 to it, joined by
// straight lines (trapezoids) from point to point, and ended at the last
// point, with nothing beyond its recall. Absent without a point.
std::optional<double> AreaUnderCurve(std::vector<std::pair<double, double>> recallPrecision);
