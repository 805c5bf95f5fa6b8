#pragma once

// Networks meant to break the program, made in the test from fixed seeds, and
// a reference for what their positions alone imply.

#include "model/NetworkDisplay.h"
#include "model/NodePosition.h"

#include <cstdint>
#include <string>
#include <vector>

// `count` nodes all at one position.
std::vector<NodePosition> Pile(int count, NodePosition at);

// Node 0 at `centre`, the others drawn uniformly from the whole-pixel points
// within `radius` of it.
std::vector<NodePosition> DenseDisc(int count, int radius, NodePosition centre, std::uint32_t seed);

// `count` nodes on only `positions` distinct points of a disc: many nodes
// share each point.
std::vector<NodePosition> CrowdedDisc(int count, int positions, int radius, NodePosition centre, std::uint32_t seed);

// Nodes within `spread` pixels of the four corners of the 32-bit plane, taken
// round the corners in turn, plus nodes on the very limits.
std::vector<NodePosition> NearLimits(int count, int spread, std::uint32_t seed);

// The text of a node file for `nodes`.
std::string NodeText(const std::vector<NodePosition>& nodes);

// Every node's neighbours, ascending: distinct nodes whose squared distance,
// computed exactly in 128-bit integers, is below 18 squared.
std::vector<std::vector<int>> ExactNeighbours(const std::vector<NodePosition>& nodes);

