#pragma once

#include "model/NodePosition.h"
#include "model/WorkStop.h"
#include "network/LinkModel.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Every node's neighbours, ascending, in one flat array: node i's are
// Ids[Offsets[i]] .. Ids[Offsets[i + 1] - 1].
struct NeighbourLists {
    std::vector<std::size_t> Offsets{0};
    std::vector<int> Ids;

    std::size_t Degree(std::size_t node) const { return Offsets[node + 1] - Offsets[node]; }
    std::span<const int> Of(std::size_t node) const
    {
        return {Ids.data() + Offsets[node], Degree(node)};
    }
    std::size_t Links() const { return Ids.size(); }
};

// The neighbour search in two steps, so that the size of the lists is known
// before they are allocated: CountLinks gives each node's neighbour count as
// running offsets (the last is the number of links), Lists fills them. The
// search reads the nodes it was given, which must outlive it.
class NeighbourSearch {
public:
    NeighbourSearch(std::span<const NodePosition> nodes, double range);
    // The links of a model: the grid reaches as far as a link can
    // (LinkReach), and each pair within it is kept as the model decides.
    NeighbourSearch(std::span<const NodePosition> nodes, double range, const LinkModel& links);
    ~NeighbourSearch();
    NeighbourSearch(const NeighbourSearch&) = delete;
    NeighbourSearch& operator=(const NeighbourSearch&) = delete;

    // From now on, the count and the lists throw WorkStopped once `stop` is
    // requested (from another thread, while they run); `stop` must outlive them.
    void StopOn(const WorkStop* stop) { stop_ = stop; }

    std::vector<std::size_t> CountLinks() const;
    NeighbourLists Lists(std::vector<std::size_t> offsets) const;

    // The count held to a most number of links: it stops as soon as it has
    // passed them (checked a node at a time, not a pair), and its offsets
    // are then partial. NodesCounted tells how many nodes' links it went through.
    struct HeldCount {
        std::vector<std::size_t> Offsets;
        bool Passed = false;
        std::size_t NodesCounted = 0;
    };
    HeldCount CountLinks(std::size_t mostLinks) const;

    // Both steps, unless the lists would hold more than `mostLinks` links:
    // then the count stops soon after it passes them and no list is made.
    // A model's search keeps the pairs it drew while counting, as long as
    // they fit in `keepBytes`, so as not to draw them again for the lists.
    struct HeldLists {
        std::optional<NeighbourLists> Lists;
        std::size_t NodesCounted = 0;
    };
    HeldLists CountedLists(std::size_t mostLinks, std::size_t keepBytes) const;
    // The neighbours of one node, ascending: for questions about a few nodes
    // of a large network, without the lists of all.
    std::vector<int> NeighboursOf(std::size_t node) const;
    // The same into `ids`, whose storage is reused across calls.
    void NeighboursOf(std::size_t node, std::vector<int>& ids) const;
    // The positions of the node's neighbours, in no set order, into
    // `positions`: read from the grid's own copy, near in memory, rather
    // than from the node array.
    void NeighbourPositionsOf(std::size_t node, std::vector<NodePosition>& positions) const;
    // The nodes in the grid's order, cell by cell: queries in this order
    // touch memory close to the previous one's.
    std::vector<int> NodesInCellOrder() const;

private:
    struct Grid;
    std::span<const NodePosition> nodes_;
    double range_;
    std::unique_ptr<Grid> grid_;
    const WorkStop* stop_ = nullptr;
};

// Two distinct nodes are neighbours when their squared distance is strictly
// less than range squared. Nodes are bucketed in square cells one range wide,
// so each node is tested only against its own and the eight adjacent cells.
NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range);

// The same relation by testing every ordered pair: the reference the grid is
// checked and measured against.
NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range);

// The links a model makes: the grid's, and the all-pairs reference.
NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range, const LinkModel& links);
NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range, const LinkModel& links);
