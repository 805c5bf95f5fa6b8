#pragma once

#include "detect/CentreMarks.h"
#include "model/CentreState.h"
#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

#include <vector>

// Records one pair (t, v) for every link centre - neighbour v - unmarked node t,
// in the order of the centre's neighbour array, then of v's; pumps messages
// before each pair. The pair table grows as needed.
//
// Within one Run marks only accumulate, so a neighbour whose own neighbours
// are all marked gives no pair to this centre or any later one. A Run passes
// `exhausted` (one flag per node, all false at its start) to remember such
// nodes and skip their lists from then on; a pile of thousands of nodes at one
// place would otherwise cost every centre a scan of every link.
void RecordTwoHopPairs(NetworkState& network, int centre, NetworkDisplay& display,
                       std::vector<char>* exhausted = nullptr);

// The same into `c`, whose PairTable is set, with the marks that `marked`
// tells; the network is only read.
template <class Marks>
void RecordTwoHopPairs(const NetworkState& network, int centre, CentreState& c, const Marks& marked,
                       NetworkDisplay& display, std::vector<char>* exhausted = nullptr);
extern template void RecordTwoHopPairs<RecordMarks>(const NetworkState&, int, CentreState&, const RecordMarks&,
                                                    NetworkDisplay&, std::vector<char>*);
extern template void RecordTwoHopPairs<NeighbourhoodMarks>(const NetworkState&, int, CentreState&,
                                                           const NeighbourhoodMarks&, NetworkDisplay&, std::vector<char>*);

// Orders the centre's pairs by two-hop node and folds them into one group per
// two-hop node; the groups reached through two or more neighbours are
// appended to CandidateSets, in ascending NodeId.
void GroupPairs(NetworkState& network, int centre);
// The same for `c`, whose GroupTable is set.
void GroupPairs(CentreState& c);
