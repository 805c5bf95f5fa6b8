#pragma once

#include "model/RecordedEllipse.h"
#include "network/OpenNetwork.h"
#include "study/Warnings.h"
#include "detect/RunDriver.h"
#include "detectors/DetectorCatalogue.h"
#include "score/BorderScore.h"
#include "score/JudgedTruth.h"
#include "score/Score.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a detection is asked to do, apart from how it is reported: the steps
// the command's "detect" takes.
struct DetectionSettings {
    std::string File;  // "-" for standard input
    double Range = OpenCommRange;
    // Which pairs are linked, or, when LinkFile is given, the file that lists
    // the links (those that pass LinkFileFilter, when given).
    LinkModel Links;
    std::string LinkFile;
    std::optional<LinkFilter> LinkFileFilter;
    int Centres = RunCentres;
    std::optional<std::size_t> MemoryLimit;  // half the physical memory when absent
    MarkMode Marks = MarkMode::Accumulate;
    bool KeepCycleSets = false;
    int Threads = 0;  // for centres judged on their own; 0: every core
    // The detector that judges; absent: the Run, and the reports name no detector.
    std::optional<DetectorChoice> Detector;
    // Score the verdicts against this truth.
    std::optional<TruthSource> Truth;
    // Score them by border as well: the truth must hold its field.
    bool ByBorder = false;
    // Called once the network is read, before any judgement, with its node
    // count and the PositionsDigest of its positions as read; it throws to
    // refuse the network. Only when it is set are the positions digested.
    std::function<void(int nodes, std::uint64_t positionsDigest)> CheckNetwork;
    // When set: told what the node file held past its pairs.
    WarningSink Warnings;
    // Keep the positions and every node's α-boundary flag, for a scored picture.
    bool KeepScene = false;
    // Keep the whole graph (positions, degrees, edges; with a truth every
    // node's α-boundary and band flags), for the exports.
    bool KeepGraph = false;
    // Keep the positions and the edges, for a picture that draws the links.
    bool KeepLinks = false;
    // The drawing calls are kept only for a picture, and the Run's memo
    // lines only for a report that prints them: a million nodes make a
    // million of each.
    bool KeepDrawing = true;
    bool KeepMemo = true;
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
    // The detector chosen ("degree:0.8"), empty when none was; whether it
    // read the positions; beside each verdict, for a detector other than the
    // Run, its score and reason (Judgement::Scores and Reasons).
    std::string Detector;
    bool PositionAware = false;
    std::vector<std::optional<double>> Scores;
    std::vector<std::string_view> Reasons;
    // With a truth: the judged nodes, labelled, and their score.
    std::vector<JudgedNode> Judged;
    std::optional<Score> JudgementScore;
    // With ByBorder: how each border of the field fared; with KeepScene as
    // well, one shortest enclosing ring of each border (EnclosingRings), for
    // the scored picture.
    std::optional<BorderScore> Borders;
    std::vector<std::vector<int>> EnclosingRings;
    // With KeepScene, KeepGraph or KeepLinks.
    std::vector<NodePosition> Positions;
    std::vector<bool> AlphaBoundary;  // with a truth
    // With KeepGraph.
    std::vector<int> Degrees;
    // With KeepGraph or KeepLinks: the network's links, smaller id first, ascending.
    std::vector<std::pair<int, int>> Edges;
    std::vector<bool> Band;                  // with a truth: near a border, or one hop from the α-boundary

    // The ids of the boundary nodes, ascending.
    std::vector<int> BoundaryIds() const;
};

// Opens the network from the node file (or `standardInput` for "-") and
// judges the centres through the same Open and Run as the window, then
// scores them when a truth is given. Throws StudyError naming the file for
// a bad file, an empty network or a network over the memory budget, and
// naming --alpha-radius for a radius the exact test cannot take, and
// --borders for a score by border without a field; and what CheckNetwork
// throws.
DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput);
