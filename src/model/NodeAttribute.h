#pragma once

// The per-node record: what every node needs, and no more. What a Run works
// out for a node it judges lives in that node's CentreState.
//
// The neighbour array holds the neighbours' ids, ascending: all the
// detection ever reads of a neighbour is its id, and every mark is made and
// tested on the record in the node array. It belongs to the NetworkState
// that holds the node array, never to a record, and copies share it.
struct Node_Attribute {
    int Id = 0;
    int X = 0;
    int Y = 0;
    int Mark = -1;  // -1: unmarked; else the centre that claimed it
    int Degree = 0;
    const int* Neighbours = nullptr;  // the Degree neighbours' ids, ascending
};
