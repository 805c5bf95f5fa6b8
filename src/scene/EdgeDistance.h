#pragma once

#include "model/CircularHole.h"
#include "model/NodePosition.h"
#include "scene/ExactRange.h"

// A straight piece of a border, between two whole-pixel ends.
struct SegmentEdge {
    NodePosition A;
    NodePosition B;
};

// A squared distance as the fraction of whole numbers it is.
struct SquaredDistance {
    UInt128 Numerator = 0;
    UInt128 Denominator = 1;
};

// To the nearest point of the segment, ends included.
SquaredDistance SegmentSquaredDistance(const SegmentEdge& edge, const NodePosition& position);

// The distances, rounded once from long double: close enough to find the
// nearest of several borders, not to decide a distance against a range.
long double EdgeDistance(const SegmentEdge& edge, const NodePosition& position);
long double EdgeDistance(const CircularHole& circle, const NodePosition& position);

// Exact: whether the edge lies closer to the position than the range. The
// long double distance decides when it is clearly off the range, whole
// numbers otherwise.
bool CloserThan(const SegmentEdge& edge, const NodePosition& position, const ExactRange& range);
bool CloserThan(const CircularHole& circle, const NodePosition& position, const ExactRange& range);
