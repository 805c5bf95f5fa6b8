#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "model/NodePosition.h"
#include "network/NodeFileReader.h"

#include <string>
#include <vector>

// Reads and checks the node file, then makes it the network: a new node
// array with each node's Id and position, every node drawn and listed. On a
// bad file nothing changes and NodeFileError is thrown. With `tail`, what
// the file holds after its pairs is told there (ReadNodeFile).
void LoadNodeFile(NetworkState& network, const std::string& path, NetworkDisplay& display, IgnoredTail* tail = nullptr);

// The same for positions already read.
void LoadNodes(NetworkState& network, const std::vector<NodePosition>& positions, NetworkDisplay& display);

// Draws the node as loading does: a white disc with a black outline.
void DrawNode(const Node_Attribute& node, NetworkDisplay& display);
