#pragma once

#include "model/NodePosition.h"

#include <optional>
#include <string>
#include <vector>

// Why `vertices` are not a simple polygon, as the end of a sentence such as
// "its edges 2 and 5 cross", or nothing when they are one: at least 3
// vertices, no vertex the same as the next (the last joins the first), an
// area other than zero, and no two edges meeting but where neighbours share
// their vertex (an edge turning straight back on the one before meets it).
// Exact for coordinates within ±2^22 and up to 2^14 vertices; every pair of
// edges is tested, so the caller bounds the count.
std::optional<std::string> PolygonFault(const std::vector<NodePosition>& vertices);
