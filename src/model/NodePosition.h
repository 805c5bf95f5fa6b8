#pragma once

// A node's position in pixels, as the node file gives it.
struct NodePosition {
    int X = 0;
    int Y = 0;

    friend bool operator==(const NodePosition&, const NodePosition&) = default;
};
