#pragma once

#include "Pairs.h"
#include "TwoHopSet.h"

#include <string>
#include <vector>

// The per-node record.
//
// Copying a record copies its sequences and text deeply, but its pointer
// members only as pointers: a record and all its copies share one neighbour
// array, one pair table and one group table. Those arrays are owned by the
// NetworkState that holds the node array, never by a record.
struct Node_Attribute {
    int Id = 0;
    int X = 0;
    int Y = 0;
    Node_Attribute* Neighbours = nullptr;  // Degree copies, ascending by Id
    int Mark = -1;                         // -1: unmarked; else the centre that claimed it
    int Degree = 0;
    int PairCount = 0;
    std::vector<Two_Hop_Set>* GroupTable = nullptr;
    std::vector<Two_Hop_Set> CandidateSets;
    std::vector<Two_Hop_Set> CycleSets;
    std::vector<int> ClosingIds;
    std::vector<Pairs>* PairTable = nullptr;
    std::vector<Pairs> PairList;
    std::string CycleText;
};
