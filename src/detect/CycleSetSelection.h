#pragma once

#include "model/NetworkState.h"
#include "model/TwoHopSet.h"

#include <vector>

// True when the candidate's neighbour list is contained in that of one of `sets`.
bool IsCovered(const Two_Hop_Set& candidate, const std::vector<Two_Hop_Set>& sets);

// Orders the centre's candidates by falling LinkCount and selects the cycle
// sets: the first candidate, then every candidate no set selected before it
// covers. CycleSets ends ascending by NodeId.
void SelectCycleSets(NetworkState& network, int centre);
void SelectCycleSets(CentreState& c);
