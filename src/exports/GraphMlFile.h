#pragma once

#include "exports/GraphTable.h"

#include <iosfwd>

// The network as GraphML: an undirected graph whose keys are declared with
// their types, so that NetworkX, Gephi and the like read typed attributes.
// Graph: range, average_degree, file, version. Nodes (ids "0", "1", ...):
// x, y, degree, judged, boundary, reason (absent, by default empty, for a
// node not judged), and alpha_boundary and band when scored.
void WriteGraphMl(std::ostream& out, const GraphTable& table);
