#pragma once

#include "model/NodePosition.h"

// A disc of a field without nodes: the holes the generator leaves and the
// truth a judgement is scored against.
struct CircularHole {
    int CentreX = 0;
    int CentreY = 0;
    int Radius = 0;

    // True for a position at most Radius away from the centre.
    bool Contains(const NodePosition& position) const;

    friend bool operator==(const CircularHole&, const CircularHole&) = default;
};
