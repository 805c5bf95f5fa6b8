#pragma once

#include "model/Pairs.h"
#include "model/Sequence.h"
#include "model/Text.h"
#include "model/TwoHopSet.h"

#include <vector>

// What a Run works out for one node it judges (a centre): its two-hop pairs
// and groups, its candidate and cycle sets, the closing ids and the cycle
// text. Only judged nodes have one, so the node records stay small.
//
// Copying it copies its sequences and text deeply, but its two table
// pointers only as pointers; the tables are owned by the NetworkState.
struct CentreState {
    int PairCount = 0;
    std::vector<Two_Hop_Set>* GroupTable = nullptr;
    Sequence<Two_Hop_Set> CandidateSets;
    Sequence<Two_Hop_Set> CycleSets;
    Sequence<int> ClosingIds;
    std::vector<Pairs>* PairTable = nullptr;
    Sequence<Pairs> PairList;
    Text CycleText;
};
