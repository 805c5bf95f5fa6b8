/*
 * Collects a centre's two-hop pairs and folds them into groups. RecordTwoHopPairs must come first,
 * since GroupPairs sorts and reads the PairList it fills. The overloads taking a network and a
 * centre number install a new table and pass on to those working on a CentreState.
 */
#include "detect/TwoHopPairs.h"

#include "model/Orderings.h"

#include <algorithm>


void RecordTwoHopPairs(NetworkState& network, int centre, NetworkDisplay& display, std::vector<char>* exhausted)
{
    CentreState& c = network.Centre(centre);
    c.PairTable = network.NewPairTable();
    c.PairCount = 0;
    RecordTwoHopPairs(network, centre, c, RecordMarks{network.Nodes}, display, exhausted);
}

// Appends to PairList without clearing it, so pairs already in `c` would be grouped along with the
// new ones.
template <class Marks>
void RecordTwoHopPairs(const NetworkState& network, int centre, CentreState& c, const Marks& marked,
                       NetworkDisplay& display, std::vector<char>* exhausted)
{
    ForEachTwoHopLink(network, centre, marked, false, exhausted, [&](int t, int v) {
        display.ProcessMessages();
        c.PairTable->push_back({t, v});
        c.PairList.push_back(c.PairTable->back());
        ++c.PairCount;
    });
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
    // Sorting has put equal two-hop ids side by side, so comparing with the last group is enough.
    // Pairs (7, 2), (7, 5), (9, 2) give group 7 with links 2 and 5, and group 9 with one; only 7
    // becomes a candidate.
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
