#pragma once

#include "exports/GraphTable.h"

#include <iosfwd>
#include <span>
#include <utility>

// One row per node, after the header
//   id,x,y,degree,judged,boundary,reason[,alpha_boundary,band]
// with true and false for the flags and an empty reason for a node not judged.
void WriteNodeCsv(std::ostream& out, const GraphTable& table);

// One row per edge, after the header "source,target".
void WriteEdgeCsv(std::ostream& out, const GraphTable& table);
void WriteEdgeCsv(std::ostream& out, std::span<const std::pair<int, int>> edges);
