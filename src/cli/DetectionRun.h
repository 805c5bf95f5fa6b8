#pragma once

#include "model/RecordedEllipse.h"
#include "network/OpenNetwork.h"
#include "detect/RunDriver.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// What "detect" is asked to do, apart from how it reports.
struct DetectionSettings {
    std::string File;  // "-" for standard input
    double Range = OpenCommRange;
    int Centres = RunCentres;
    std::optional<std::size_t> MemoryLimit;  // half the physical memory when absent
    bool KeepCycleSets = false;
    // The drawing calls are kept only for a picture: a million nodes make a
    // million of them.
    bool KeepDrawing = true;
};

// Everything the reports and pictures are made from.
struct DetectionResult {
    std::string File;
    int Nodes = 0;
    double Range = 0.0;
    double AverageDegree = 0.0;
    std::string AverageDegreeText;
    std::vector<std::string> MemoLines;
    std::vector<CentreVerdict> Verdicts;
    std::vector<RecordedEllipse> Ellipses;

    // The ids of the boundary nodes, ascending.
    std::vector<int> BoundaryIds() const;
};

// Opens the network from the node file (or `standardInput` for "-") and
// judges the centres through the same Open and Run as the window. Throws
// CommandError naming the file for a bad file, an empty network or a
// network over the memory budget.
DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput);
