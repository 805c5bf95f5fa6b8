#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

// Records one pair (t, v) for every link centre - neighbour v - unmarked node t,
// in the order of the centre's neighbour array, then of v's; pumps messages
// before each pair. The pair table grows as needed.
void RecordTwoHopPairs(NetworkState& network, int centre, NetworkDisplay& display);

// Orders the centre's pairs by two-hop node and folds them into one group per
// two-hop node; the groups reached through two or more neighbours are
// appended to CandidateSets, in ascending NodeId.
void GroupPairs(NetworkState& network, int centre);
