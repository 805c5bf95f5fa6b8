#pragma once

#include "model/Pairs.h"
#include "model/Sequence.h"
#include "model/Text.h"
#include "model/TwoHopSet.h"

// The per-node record.
//
// Copying a record copies its sequences and text deeply, but its pointer
// members only as pointers: a record and all its copies share one neighbour
// array, one pair table and one group table. Those arrays are owned by the
// NetworkState that holds the node array, never by a record.
//
// A neighbour array holds the neighbours' ids, ascending: all the detection
// ever reads of a neighbour is its id, and every mark is made and tested on
// the record in the node array. The ints stand together (no padding) and each
// sequence and the text take one pointer while empty, 88 bytes in all.
struct Node_Attribute {
    int Id = 0;
    int X = 0;
    int Y = 0;
    int Mark = -1;  // -1: unmarked; else the centre that claimed it
    int Degree = 0;
    int PairCount = 0;
    const int* Neighbours = nullptr;  // the Degree neighbours' ids, ascending
    std::vector<Two_Hop_Set>* GroupTable = nullptr;
    Sequence<Two_Hop_Set> CandidateSets;
    Sequence<Two_Hop_Set> CycleSets;
    Sequence<int> ClosingIds;
    std::vector<Pairs>* PairTable = nullptr;
    Sequence<Pairs> PairList;
    Text CycleText;
};
