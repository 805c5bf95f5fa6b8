#pragma once

#include "detectors/DetectorCatalogue.h"
#include "study/Judgement.h"
#include "study/StudyNetwork.h"

#include <span>
#include <string_view>
#include <vector>

// The built-in detectors, "cycles" (the Run) first, each with its
// parameter, default and rule: what a front end lists.
const std::vector<DetectorEntry>& ListDetectors();

// Judges the nodes 0 .. options.Centres - 1 with the detector chosen. The
// Run ("cycles") judges exactly as Judge(network, options) does. A baseline
// reads the neighbour lists (and the positions, when it says it does),
// ignores options.Marks and options.KeepCycleSets, writes no memo lines and,
// when options.KeepDrawing, marks each flagged node as the Run marks a
// boundary node.
Judgement Judge(StudyNetwork& network, const DetectorChoice& detector, const JudgeOptions& options = {});

// The same for a detector named as NAME or NAME:PARAMETER ("degree:0.8").
// Throws DetectorChoiceError (a std::invalid_argument) for a name or
// parameter the catalogue does not know.
Judgement Judge(StudyNetwork& network, std::string_view detector, const JudgeOptions& options = {});

// The network's neighbour lists as a detector reads them, without a copy of the ids.
std::vector<std::span<const int>> DetectorListsOf(const StudyNetwork& network);

// A detector's verdicts on the ids as a judgement, scored and drawn like
// the Run's; the detector is given `stop` (WorkStopped thrown when it is requested).
Judgement JudgementOfDetector(const StudyNetwork& network, const Detector& detector, std::span<const int> ids,
                              bool keepDrawing = false, const WorkStop* stop = nullptr);
