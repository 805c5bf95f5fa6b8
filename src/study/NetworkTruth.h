#pragma once

#include "study/StudyNetwork.h"
#include "truth/FieldTruth.h"

#include <span>
#include <vector>

// The geometric truth of a network, one flag a node, in node order.

// Throws std::invalid_argument for a radius whose 4r² is not a positive
// whole number, which the exact α-boundary test needs.
void CheckAlphaRadius(double radius);

// The α-boundary: the nodes on the circle of an empty disk of `radius`.
// Throws std::invalid_argument for a radius whose 4r² is not a positive
// whole number, which the exact test needs.
std::vector<bool> AlphaBoundaryFlags(const StudyNetwork& network, double radius);
std::vector<bool> AlphaBoundaryFlags(std::span<const NodePosition> nodes, double radius);

// The nodes closer than the field's range to its border or a hole's circle.
std::vector<bool> BorderBandFlags(const FieldTruth& field, const StudyNetwork& network);

// The nodes with a flagged neighbour: with the α-boundary's flags, the band
// the score takes when no field is known. Throws std::invalid_argument when
// `flags` is not one flag a node.
std::vector<bool> OneHopFlags(const StudyNetwork& network, const std::vector<bool>& flags);
