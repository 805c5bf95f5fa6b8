#pragma once

#include "model/NodePosition.h"
#include "network/LinkModel.h"

#include <span>
#include <vector>

// Each node's own range under the model, by node: range · the factor of the
// first of the model's range regions that holds the node (1 in none) · the
// uneven radios' draw, 1 − Spread + 2 · Spread · NodeDraw(seed, id) (1 for
// the other models). Empty when the model gives every node the range
// (HasNodeRanges). Throws LinkModelError for a region whose factor is not
// a positive number.
std::vector<double> NodeRanges(const LinkModel& model, std::span<const NodePosition> nodes, double range);
