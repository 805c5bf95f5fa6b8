#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

#include <string>

// The communication range every Open sets.
inline constexpr double OpenCommRange = 18.0;

// What choosing a file does: the caption suffix, reading, drawing and listing
// the nodes, the range, one pump, then the neighbours and the average degree.
// Exceptions pass to the caller; what was done before them stays.
void OpenNetwork(NetworkState& network, const std::string& path, NetworkDisplay& display);
