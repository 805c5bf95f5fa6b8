#pragma once

#include "detectors/Detector.h"

#include <cstddef>
#include <span>
#include <vector>

// The network renumbered breadth first, component after component from
// their lowest ids, with its lists in one array in that order. A generated
// network's ids lie at random places, so a pass that reads each node's
// neighbours' lists by id misses the cache at nearly every read; in this
// order a node's neighbours are numbered near it, and their lists and
// marks are near one another in memory. Nothing a detector decides
// depends on the numbering: it maps its answers back through Original.
class BreadthFirstGraph {
public:
    // Throws WorkStopped when input.Stop is requested while it numbers.
    explicit BreadthFirstGraph(const DetectorInput& input);

    int Nodes() const { return static_cast<int>(original_.size()); }
    // The neighbours of node k (in the new numbering), in the new numbering.
    std::span<const int> Neighbours(int k) const
    {
        const auto at = static_cast<std::size_t>(k);
        return {targets_.data() + offsets_[at], offsets_[at + 1] - offsets_[at]};
    }
    // The id in the input of node k.
    int Original(int k) const { return original_[static_cast<std::size_t>(k)]; }
    // Hops from node k to the first node of its component: the search that numbered them.
    int HopsFromFirst(int k) const { return hops_[static_cast<std::size_t>(k)]; }
    // Where each component starts, ascending, and then Nodes(): a component
    // is a run of consecutive numbers, and the first of each is its lowest id.
    const std::vector<int>& ComponentStarts() const { return starts_; }

private:
    std::vector<int> original_;
    std::vector<std::size_t> offsets_;
    std::vector<int> targets_;
    std::vector<int> starts_;
    std::vector<int> hops_;
};
