#pragma once

#include "score/Score.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One point of a detector's threshold curve on one network: the judged
// nodes flagged when their score is below Threshold, counted against the
// network's truth. A row of curve.csv.
struct CurveRow {
    std::size_t Network = 0;  // in the sweep's grid, degree-major then seed
    std::string Detector;     // the catalogue's name, without its parameter: "degree"
    double Threshold = 0.0;
    double TargetDegree = 0.0;
    double Degree = 0.0;  // measured
    std::uint64_t Seed = 0;
    int Side = 0;
    int Nodes = 0;
    ScoreCounts Counts;

    Score Scored() const { return Score{Counts}; }
};
