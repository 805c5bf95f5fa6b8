#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "network/DegreeText.h"
#include "network/LinkModel.h"
#include "network/NeighbourLists.h"

// Gives every node its Degree, its array of its neighbours' ids (ascending) and the Mark -1, then shows the average degree in the memo
// and the caption, and returns it. An empty network throws InvalidFloatingPointOperation; one
// whose neighbour arrays would exceed network.MemoryBudget throws
// MemoryBudgetExceeded before any node changes.
// The links are the unit disk's unless another model is given. Once
// `stop` is requested (from another thread) the search throws WorkStopped,
// and no node changes.
AverageDegree DiscoverNeighbours(NetworkState& network, NetworkDisplay& display, const LinkModel& links = {},
                                 const WorkStop* stop = nullptr);

// The same with the links given instead of found (a network's measured
// links): `lists` must hold NodeCount nodes, ascending and symmetric. The
// empty network and the memory budget are refused as above.
AverageDegree AdoptGivenNeighbours(NetworkState& network, NeighbourLists lists, NetworkDisplay& display);

// What both do once the lists are accepted: degrees, arrays, marks, the average shown.
AverageDegree AdoptNeighbours(NetworkState& network, NeighbourLists lists, NetworkDisplay& display);
