#pragma once

#include "detect/CentreMarks.h"
#include "model/CentreState.h"
#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

#include <algorithm>
#include <vector>

// How often `id` stands in a node's neighbour array, which is ascending.
inline int TimesListed(const Node_Attribute& node, int id)
{
    const auto [from, to] = std::equal_range(node.Neighbours, node.Neighbours + node.Degree, id);
    return static_cast<int>(to - from);
}

// Calls visit(t, v) once for every link centre - neighbour v - unmarked node
// t, in the order of the centre's neighbour array, then of v's; a link that
// t lists more than once is visited as often. With `linksOncePerEnd` (the
// network's arrays list every link once at each end) that count is 1, and
// t's array is not read. `exhausted`: see RecordTwoHopPairs.
template <class Marks, class Visit>
void ForEachTwoHopLink(const NetworkState& network, int centre, const Marks& marked, bool linksOncePerEnd,
                       std::vector<char>* exhausted, Visit visit)
{
    const Node_Attribute& node = network.Nodes[centre];
    for (int a = 0; a < node.Degree; ++a) {
        const int v = node.Neighbours[a];
        const auto via = static_cast<std::size_t>(v);
        if (exhausted && (*exhausted)[via])
            continue;
        const Node_Attribute& viaNode = network.Nodes[v];
        bool anyUnmarked = false;
        for (int b = 0; b < viaNode.Degree; ++b) {
            const int t = viaNode.Neighbours[b];
            if (marked(t))
                continue;
            anyUnmarked = true;
            for (int n = linksOncePerEnd ? 1 : TimesListed(network.Nodes[t], v); n > 0; --n)
                visit(t, v);
        }
        if (exhausted && !anyUnmarked)
            (*exhausted)[via] = 1;
    }
}

// Records one pair (t, v) for every link centre - neighbour v - unmarked node t,
// in the order of the centre's neighbour array, then of v's; pumps messages
// before each pair. The pair table grows as needed.
//
// Within one Run marks only accumulate, so a neighbour whose own neighbours
// are all marked gives no pair to this centre or any later one. A Run passes
// `exhausted` (one flag per node, all false at its start) to remember such
// nodes and skip their lists from then on; a pile of thousands of nodes at one
// place would otherwise cost every centre a scan of every link.
void RecordTwoHopPairs(NetworkState& network, int centre, NetworkDisplay& display,
                       std::vector<char>* exhausted = nullptr);

// The same into `c`, whose PairTable is set, with the marks that `marked`
// tells; the network is only read.
template <class Marks>
void RecordTwoHopPairs(const NetworkState& network, int centre, CentreState& c, const Marks& marked,
                       NetworkDisplay& display, std::vector<char>* exhausted = nullptr);
extern template void RecordTwoHopPairs<RecordMarks>(const NetworkState&, int, CentreState&, const RecordMarks&,
                                                    NetworkDisplay&, std::vector<char>*);
extern template void RecordTwoHopPairs<NeighbourhoodMarks>(const NetworkState&, int, CentreState&,
                                                           const NeighbourhoodMarks&, NetworkDisplay&, std::vector<char>*);

// Orders the centre's pairs by two-hop node and folds them into one group per
// two-hop node; the groups reached through two or more neighbours are
// appended to CandidateSets, in ascending NodeId.
void GroupPairs(NetworkState& network, int centre);
// The same for `c`, whose GroupTable is set.
void GroupPairs(CentreState& c);
