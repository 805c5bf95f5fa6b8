#pragma once

#include "detectors/HopProfileFeatures.h"

#include <vector>

// One node of a regression tree over a feature row.
struct HopProfileTreeNode {
    // A split's feature, its place in the row; -1 for a leaf.
    int Feature = -1;
    // A split sends a row whose feature is at most Threshold to Left, any other to Right.
    double Threshold = 0.0;
    // A split's children, places in the tree's nodes, both after its own.
    int Left = 0;
    int Right = 0;
    // A leaf's share of the logit.
    double Value = 0.0;

    bool IsLeaf() const { return Feature < 0; }
    bool operator==(const HopProfileTreeNode&) const = default;
};

// A regression tree: node 0 is the root, every other node has one parent
// before it, so a walk from the root ends at a leaf.
struct HopProfileTree {
    std::vector<HopProfileTreeNode> Nodes;

    // The value of the leaf the row reaches.
    double Of(const HopProfileRow& row) const
    {
        std::size_t at = 0;
        while (!Nodes[at].IsLeaf()) {
            const HopProfileTreeNode& split = Nodes[at];
            at = static_cast<std::size_t>(row[static_cast<std::size_t>(split.Feature)] <= split.Threshold ? split.Left
                                                                                                         : split.Right);
        }
        return Nodes[at].Value;
    }

    bool operator==(const HopProfileTree&) const = default;
};
