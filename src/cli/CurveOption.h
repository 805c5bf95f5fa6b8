#pragma once

#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"
#include "study/ThresholdCurve.h"

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// sweep --curve FROM:TO:STEP: the thresholds, each τ > 0. Throws
// CLI::ValidationError saying what is wrong with the text.
std::vector<double> ParseCurveOption(const std::string& text);

// Refuses, as a bad command line (OptionConflict), a curve with a shard or
// a resumed sweep (the plan record holds no curve, so neither could end
// with the whole curve) and a curve without a detector (of the plan's, as
// chosen) that has a score.
void CheckCurvePlan(const SweepPlan& plan, std::span<const DetectorChoice> detectors, bool resume);

// The files --curve writes in the sweep's folder, for checking them before any work.
std::vector<std::filesystem::path> CurveOutputs(const std::filesystem::path& folder);

// Writes curve.csv, curve.png and curve.svg in the folder and tells on
// `out` where they are and each curve's area.
void WriteCurveFiles(const std::filesystem::path& folder, const std::vector<CurveRow>& curve,
                     const std::vector<SweepRow>& rows, const SweepPlan& plan, std::ostream& out);
