#pragma once

#include "detectors/DetectorCatalogue.h"
#include "score/Outcome.h"
#include "sweep/CurveRow.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"
#include "sweep/SweepRun.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether the detector has a score, and so a threshold curve.
bool DetectorHasCurve(const DetectorChoice& detector);

// The detectors that have a curve, each by its curve's name
// (DetectorChoice::CurveName): "degree" for "degree:0.8", "hop-profile:PATH" as it is.
std::vector<std::string> CurvedDetectors(std::span<const DetectorChoice> detectors);

// One scored detector's curve on one network: for each threshold, the
// judged nodes (labelled, beside their scores) flagged when their score is
// below it, counted as the network's row counts them. A node without a
// score is flagged at no threshold. `row` gives the network's degree, seed, side and nodes.
std::vector<CurveRow> CurveOfScores(const SweepRow& row, std::size_t network, const std::string& detector,
                                    std::span<const JudgedNode> labelled, std::span<const std::optional<double>> scores,
                                    std::span<const double> thresholds);

// The threshold curves of a sweep that names its detectors, gathered while
// it runs: its Runner judges each network as RunDetectorSweepNetwork does,
// with the detectors chosen when the sweep started (the plan's, in its
// order), and keeps the curve of each detector with a score, from
// whichever thread runs the network. Two choices of one detector
// ("degree:0.7", "degree:0.9") cut the same scores: the first of them gives
// the curve. Two hop-profile models score apart, and each gives its own.
class CurveCollector {
public:
    CurveCollector(std::vector<double> thresholds, std::vector<DetectorChoice> detectors);
    CurveCollector(const CurveCollector&) = delete;
    CurveCollector& operator=(const CurveCollector&) = delete;

    // The sweep's runner; it refers to this collector, which must outlive the sweep.
    SweepNetworkRunner Runner();

    // Every curve row gathered, in grid order: network, then the plan's detectors, then thresholds ascending.
    std::vector<CurveRow> Rows() const;

private:
    std::vector<double> thresholds_;
    std::vector<DetectorChoice> detectors_;
    // The name of the curve each detector gives, by its index; empty for none.
    std::vector<std::string> curves_;
    mutable std::mutex mutex_;
    std::vector<CurveRow> rows_;
};

// A sweep's rows and its threshold curve.
struct CurveSweep {
    std::vector<SweepRow> Rows;
    std::vector<CurveRow> Curve;
};

// Runs the plan's whole grid as the command's sweep --curve does: each
// network judged by each of the detectors, chosen when it started (the
// plan's Detectors, in their order), and the curve of each one with a score
// at every threshold. Throws std::invalid_argument when none of the
// detectors has a score, or for a plan with a shard or rows done (a curve
// is of the whole grid), and std::logic_error when the choices are not one
// for each of the plan's detectors.
CurveSweep RunCurveSweep(const SweepPlan& plan, std::vector<DetectorChoice> detectors, SweepRunOptions options,
                         std::vector<double> thresholds);

// The same, the plan's detectors chosen once from their names before any
// network. Throws DetectorChoiceError for a name the catalogue does not
// know, or a model file that cannot be read.
CurveSweep RunCurveSweep(const SweepPlan& plan, SweepRunOptions options, std::vector<double> thresholds);
