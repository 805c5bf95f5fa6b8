#pragma once

#include "sweep/SweepRow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The mean of one score over the networks of a target degree that have it,
// with a 95 % confidence band for the mean (Student's t); no band for
// fewer than two values.
struct MeanWithBand {
    std::size_t Count = 0;
    std::optional<double> Mean;
    std::optional<double> Low;
    std::optional<double> High;
};

struct DegreeSummary {
    std::string Detector;  // empty for a sweep that names no detectors
    double TargetDegree = 0.0;
    double MeanDegree = 0.0;  // measured
    std::size_t Networks = 0;
    MeanWithBand Precision;
    MeanWithBand Recall;
    MeanWithBand F1;
};

// One summary per detector and target degree: the detectors in the order
// the rows first name them, each one's degrees ascending.
std::vector<DegreeSummary> SummariseSweep(const std::vector<SweepRow>& rows);

// The two-sided 95 % quantile of Student's t with `freedom` degrees of freedom.
double StudentT95(std::size_t freedom);

MeanWithBand MeanOf(const std::vector<double>& values);
