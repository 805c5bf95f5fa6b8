#pragma once

#include "truth/FieldTruth.h"

#include <cstdint>
#include <optional>

// tarvolen.Field: a field as Python holds it, with the node count and the
// PositionsDigest of the network generate made in it (none for a field
// made by hand), so that a score against its band is checked against the
// network judged, as the command checks a truth file.
struct NetworkField {
    FieldTruth Truth;
    std::optional<int> Nodes;
    std::optional<std::uint64_t> PositionsDigest;  // only with Nodes
};
