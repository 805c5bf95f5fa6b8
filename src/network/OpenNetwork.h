#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "model/WorkStop.h"
#include "network/DegreeText.h"
#include "network/LinkFilter.h"
#include "network/LinkModel.h"
#include "network/NodeFileReader.h"

#include <iosfwd>
#include <optional>
#include <string>

// How an Open reads and links its nodes; the defaults are the window's.
struct OpenSettings {
    double Range = OpenCommRange;
    // Where the nodes come from instead of the file at the path, such as the
    // command's standard input, and the name messages give it.
    std::istream* Input = nullptr;
    std::string InputName = "(standard input)";
    // When set, the file is read past its pairs and what it held there is told here.
    IgnoredTail* Tail = nullptr;
    // Which pairs are linked: the unit disk unless another model is chosen.
    LinkModel Links;
    // When not empty, the links are read from this file (ReadLinkFile) instead,
    // those that pass the filter when one is given.
    std::string LinkFile;
    std::optional<LinkFilter> LinkFileFilter;
    // When given and requested from another thread, finding or reading the
    // links throws WorkStopped: the costly part of an Open of millions of nodes.
    const WorkStop* Stop = nullptr;
};

// What choosing a file does: the caption suffix, reading, drawing and listing
// the nodes, the range, one pump, then the neighbours and the average degree,
// which it returns. Exceptions pass to the caller; what was done before them stays.
AverageDegree OpenNetwork(NetworkState& network, const std::string& path, NetworkDisplay& display,
                          const OpenSettings& settings = {});
