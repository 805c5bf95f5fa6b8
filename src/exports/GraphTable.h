#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One node of an exported network, as the tables and the graph file give it.
struct NodeRow {
    int X = 0;
    int Y = 0;
    int Degree = 0;
    bool Judged = false;
    bool Boundary = false;
    std::string Reason;  // empty for a node not judged
    // With a score only.
    std::optional<bool> AlphaBoundary;
    std::optional<bool> Band;
    // With a named detector that scores: lower is more boundary-like.
    std::optional<double> Score;
};

// A network with its verdicts, for other tools: the nodes in id order and
// the edges of the unit-disk graph, each once with the smaller id first.
struct GraphTable {
    std::string File;
    double Range = 0.0;
    double AverageDegree = 0.0;
    std::string Version;
    bool Scored = false;  // the nodes carry AlphaBoundary and Band
    // The detector chosen ("degree:0.8"); empty when none was named, and
    // then the files are those of the Run as ever.
    std::string Detector;
    bool PositionAware = false;
    std::vector<NodeRow> Nodes;
    std::vector<std::pair<int, int>> Edges;
};
