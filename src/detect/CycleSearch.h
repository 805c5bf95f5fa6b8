#pragma once

#include "model/NetworkState.h"
#include "model/TwoHopSet.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* FindCycleText = "Find Cycle";

// The position in sets[index].OneHopIds of the id that the most other sets
// hold (each occurrence counts); ties go to the lowest position, an empty
// list gives 0.
std::size_t MostSharedNeighbour(const std::vector<Two_Hop_Set>& sets, std::size_t index);

// Prepares the centre's first cycle set for the walk: clears every Visited,
// marks set 0, takes its most shared id as the first target, copies set 0's
// list to ClosingIds and removes the target from set 0. Without cycle sets,
// or with an empty first list, there is no target.
std::optional<int> SeedCycle(CentreState& centre);

// Walks the sets from `target`: enters the first unvisited set holding the
// target, removes the target from every set, leaves through the most shared
// id, and so on until no unvisited set holds the id. Leaving a set through
// an id of ClosingIds sets the centre's CycleText to "Find Cycle". The walk is
// one chain without backtracking, so it runs as a loop over one copy.
std::string FindCycle(NetworkState& network, int centreId, std::vector<Two_Hop_Set> sets, int target);
// The same for the centre whose state is `centre`.
std::string FindCycle(CentreState& centre, std::vector<Two_Hop_Set> sets, int target);
