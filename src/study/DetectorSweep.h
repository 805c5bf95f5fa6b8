#pragma once

#include "detectors/DetectorCatalogue.h"
#include "study/StudySweep.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRow.h"
#include "sweep/SweepRun.h"

#include <span>
#include <vector>

// The rows of one network of a sweep that names its detectors: the network
// generated and opened once, then judged by each job's detector of
// `detectors` (the plan's Detectors as chosen when the sweep started, by
// the jobs' Detector index: the Run or a baseline) and scored against its
// α-boundary (T) and border band (T+), telling `judged` of each judgement,
// scored. The rows name their detectors as the plan does; with none, the
// Run judges and they name none. A row's seconds are the network's
// generation and opening plus its own judgement and scoring. Throws
// std::logic_error when the choices are not one for each of the plan's detectors.
std::vector<SweepRow> RunDetectorSweepNetwork(const SweepPlan& plan, std::span<const SweepJob> jobs,
                                              std::span<const DetectorChoice> detectors, const BenchJudged& judged = {});

// The sweep's runner of each network by RunDetectorSweepNetwork, with the
// choices it holds: every network is judged by the same.
SweepNetworkRunner DetectorSweepRunner(std::vector<DetectorChoice> detectors);
