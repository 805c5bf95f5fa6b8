#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "network/DegreeText.h"

// Gives every node its Degree, its array of its neighbours' ids (ascending) and the Mark -1, then shows the average degree in the memo
// and the caption, and returns it. An empty network throws InvalidFloatingPointOperation; one
// whose neighbour arrays would exceed network.MemoryBudget throws
// MemoryBudgetExceeded before any node changes.
AverageDegree DiscoverNeighbours(NetworkState& network, NetworkDisplay& display);
