#pragma once

#include "score/BorderScore.h"
#include "score/Score.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One network of a sweep, judged and scored: a row of sweep.csv.
struct SweepRow {
    // The detector that judged, when the sweep names its detectors; empty otherwise.
    std::string Detector;
    // The link model the network was linked under (LinkModelText), when not the unit disk; empty otherwise.
    std::string Links;
    double TargetDegree = 0.0;
    double Degree = 0.0;
    std::uint64_t Seed = 0;
    int Side = 0;
    int Nodes = 0;
    ScoreCounts Counts;
    std::optional<double> Precision;
    std::optional<double> Recall;
    std::optional<double> F1;
    double Seconds = 0.0;
    // A sweep that scores by border: how its obstacles and its edge fared.
    std::optional<BorderSummary> Borders;
};
