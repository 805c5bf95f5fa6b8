#pragma once

#include "model/NodePosition.h"
#include "truth/FieldTruth.h"

#include <span>
#include <vector>

// How far a position lies from the nearest border of the field: the edge of
// the rectangle of pixel positions, from 0 to Width - 1 and 0 to Height - 1
// (or the outline of the field's scene, when it has one), the circle of a
// hole, and the edge of each obstacle of the scene. Zero on a border,
// positive on either side of it.
double BorderDistance(const FieldTruth& field, const NodePosition& position);

// Whether the position's border distance is less than the field's range,
// decided exactly (in whole numbers) for a field with a scene.
bool InBorderBand(const FieldTruth& field, const NodePosition& position);

// One flag per node: whether its border distance is less than the field's
// range. The nodes are shared among the cores; the flags do not depend on
// how many there are.
std::vector<bool> BorderBand(const FieldTruth& field, std::span<const NodePosition> nodes);
