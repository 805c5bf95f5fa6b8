/*
 * Holds neighbour lists, given directly or built from edges, and exposes them to detectors as
 * spans, with a node's id being its list's index.
 */
#pragma once

#include "detectors/Detector.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

// A detector's input over neighbour lists the test holds.
class AdjacencyLists {
public:
    explicit AdjacencyLists(std::vector<std::vector<int>> lists) : lists_(std::move(lists))
    {
        // The spans point into the inner vectors' buffers, which stay put when the whole object is
        // moved, so lists_ must not change after this.
        for (const std::vector<int>& list : lists_)
            spans_.emplace_back(list);
    }
    // From undirected edges among `nodes` nodes, each list ascending.
    static AdjacencyLists OfEdges(int nodes, const std::vector<std::pair<int, int>>& edges)
    {
        std::vector<std::vector<int>> lists(static_cast<std::size_t>(nodes));
        for (const auto& [a, b] : edges) {
            // Ids must lie in 0 to nodes - 1; a repeated edge is stored twice.
            lists[static_cast<std::size_t>(a)].push_back(b);
            lists[static_cast<std::size_t>(b)].push_back(a);
        }
        // With edges {4, 5} then {5, 0}, node 5 collects 4, 0 and becomes 0, 4.
        for (std::vector<int>& list : lists)
            std::sort(list.begin(), list.end());
        return AdjacencyLists(std::move(lists));
    }

    DetectorInput Input() const { return DetectorInput{spans_, {}}; }
    std::vector<int> AllIds() const
    {
        std::vector<int> ids(lists_.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = static_cast<int>(i);
        return ids;
    }

private:
    std::vector<std::vector<int>> lists_;
    std::vector<std::span<const int>> spans_;
};

// Every one of `nodes` nodes linked to every other, each list ascending.
inline std::vector<std::vector<int>> CompleteLists(int nodes)
{
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(nodes));
    // Ascending b makes sorting needless: 3 nodes give {1, 2}, {0, 2}, {0, 1}.
    for (int a = 0; a < nodes; ++a)
        for (int b = 0; b < nodes; ++b)
            if (a != b)
                lists[static_cast<std::size_t>(a)].push_back(b);
    return lists;
}
