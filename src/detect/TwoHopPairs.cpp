#include "detect/TwoHopPairs.h"

#include "model/Orderings.h"

#include <algorithm>

namespace {

// Occurrences of `id` in a neighbour array, which is ascending.
std::size_t CountLinks(const Node_Attribute& node, int id)
{
    const auto [from, to] = std::equal_range(node.Neighbours, node.Neighbours + node.Degree, id);
    return static_cast<std::size_t>(to - from);
}

}  // namespace

void RecordTwoHopPairs(NetworkState& network, int centre, NetworkDisplay& display, std::vector<char>* exhausted)
{
    CentreState& c = network.Centre(centre);
    c.PairTable = network.NewPairTable();
    c.PairCount = 0;
    RecordTwoHopPairs(network, centre, c, RecordMarks{network.Nodes}, display, exhausted);
}

template <class Marks>
void RecordTwoHopPairs(const NetworkState& network, int centre, CentreState& c, const Marks& marked,
                       NetworkDisplay& display, std::vector<char>* exhausted)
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
            for (std::size_t n = CountLinks(network.Nodes[t], v); n > 0; --n) {
                display.ProcessMessages();
                c.PairTable->push_back({t, v});
                c.PairList.push_back(c.PairTable->back());
                ++c.PairCount;
            }
        }
        if (exhausted && !anyUnmarked)
            (*exhausted)[via] = 1;
    }
}

template void RecordTwoHopPairs<RecordMarks>(const NetworkState&, int, CentreState&, const RecordMarks&,
                                             NetworkDisplay&, std::vector<char>*);
template void RecordTwoHopPairs<NeighbourhoodMarks>(const NetworkState&, int, CentreState&, const NeighbourhoodMarks&,
                                                    NetworkDisplay&, std::vector<char>*);

void GroupPairs(NetworkState& network, int centre)
{
    CentreState& c = network.Centre(centre);
    c.GroupTable = network.NewGroupTable();
    GroupPairs(c);
}

void GroupPairs(CentreState& c)
{
    SortPairList(c.PairList);
    std::vector<Two_Hop_Set>& groups = *c.GroupTable;
    int last = -1;
    for (const Pairs& pair : c.PairList) {
        if (!groups.empty() && pair.TwoHopId == last) {
            Two_Hop_Set& group = groups.back();
            ++group.LinkCount;
            group.OneHopIds.push_back(pair.OneHopId);
            SortIds(group.OneHopIds);
        } else {
            groups.push_back({pair.TwoHopId, 1, {pair.OneHopId}, false});
            last = pair.TwoHopId;
        }
    }
    for (const Two_Hop_Set& group : groups) {
        if (group.LinkCount > 1)
            c.CandidateSets.push_back(group);
    }
}
