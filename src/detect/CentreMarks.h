#pragma once

#include "model/NodeAttribute.h"

#include <algorithm>

// How a centre's judgement tells a marked node from an unmarked one.

// The marks on the records, as the window's Run leaves and reads them.
struct RecordMarks {
    const Node_Attribute* Nodes = nullptr;

    bool operator()(int id) const { return Nodes[id].Mark != -1; }
};

// A centre judged on its own sees exactly itself and its neighbours marked.
// Read from its neighbour array, which is ascending, these marks need no
// write to the shared records, so many centres can be judged at once.
struct NeighbourhoodMarks {
    const Node_Attribute* Centre = nullptr;

    // A centre without neighbours marks nothing, not even itself: the Run's
    // marking goes through its neighbours.
    bool operator()(int id) const
    {
        const int* first = Centre->Neighbours;
        const int* last = first + Centre->Degree;
        return first != last && (id == Centre->Id || std::binary_search(first, last, id));
    }
};
