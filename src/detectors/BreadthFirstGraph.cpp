/*
 * Numbers the nodes in breadth-first order and writes their neighbour lists in the new numbers in
 * the same pass. The array of original ids doubles as the search queue, so a node's number is its
 * place in that queue.
 */
#include "detectors/BreadthFirstGraph.h"

#include "detectors/ListPrefetch.h"
#include "model/StopPoll.h"

BreadthFirstGraph::BreadthFirstGraph(const DetectorInput& input)
{
    const auto nodes = static_cast<std::size_t>(input.Nodes());
    constexpr int Unnumbered = -1;
    std::vector<int> renamed(nodes, Unnumbered);
    original_.reserve(nodes);
    offsets_.reserve(nodes + 1);
    offsets_.push_back(0);
    std::size_t links = 0;
    for (const std::span<const int> list : input.Neighbours)
        links += list.size();
    targets_.reserve(links);
    hops_.reserve(nodes);
    const auto number = [&](int id, int hops) {
        renamed[static_cast<std::size_t>(id)] = static_cast<int>(original_.size());
        original_.push_back(id);
        hops_.push_back(hops);
    };
    StopPoll poll(input.Stop);
    for (int first = 0; first < input.Nodes(); ++first) {
        if (renamed[static_cast<std::size_t>(first)] != Unnumbered)
            continue;
        // Components of 3 and 2 nodes give the starts 0, 3 and, from the push after the loop, 5.
        starts_.push_back(static_cast<int>(original_.size()));
        number(first, 0);
        // When a node is taken from the queue every neighbour has its number
        // (given before, or now), so its list is written in the new numbering at once.
        for (std::size_t next = original_.size() - 1; next < original_.size(); ++next) {
            poll.Check(static_cast<std::int64_t>(next));
            PrefetchList(input, original_, next);
            // The queue runs in order of hops, so the node that first reaches a neighbour gives it
            // its smallest hop count.
            const int farther = hops_[next] + 1;
            for (const int n : input.Neighbours[static_cast<std::size_t>(original_[next])]) {
                if (renamed[static_cast<std::size_t>(n)] == Unnumbered)
                    number(n, farther);
                targets_.push_back(renamed[static_cast<std::size_t>(n)]);
            }
            // Closes the list of node `next`: the lists are written in number order, so its end is
            // also the next list's start.
            offsets_.push_back(targets_.size());
        }
    }
    starts_.push_back(static_cast<int>(original_.size()));
}
