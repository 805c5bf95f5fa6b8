#pragma once

#include "model/NodePosition.h"

#include <string>
#include <vector>

// Uniform networks at the density of 1,500 nodes in 400 x 400: the side grows
// as 400 * sqrt(N / 1500). Made once per size and kept for the process.
const std::vector<NodePosition>& BenchNetwork(int nodes);
// The same network as node file text.
const std::string& BenchNodeText(int nodes);
