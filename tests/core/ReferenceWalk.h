#pragma once

#include "model/TwoHopSet.h"

#include <cstddef>
#include <string>
#include <vector>

// The detection written out literally, as a straight reading of how it is
// meant to work, sharing no code with the core: the cycle search as a
// recursion in which every level takes the sets by value, and a whole run
// over adjacency lists. The tests check the core against it.

struct ReferenceCentre {
    std::vector<int> ClosingIds;
    std::string CycleText;
};

std::size_t ReferenceMostShared(std::vector<Two_Hop_Set> sets, std::size_t index);
std::string ReferenceFindCycle(ReferenceCentre& centre, std::vector<Two_Hop_Set> sets, int target);

struct ReferenceVerdict {
    bool Boundary = false;
    std::vector<int> CycleSetIds;  // as selected, ascending
};

// Judges nodes 0 .. centres - 1 of the network given by its neighbour lists.
std::vector<ReferenceVerdict> ReferenceRun(const std::vector<std::vector<int>>& adjacency, int centres);
