#pragma once

#include <vector>

// One node two hops away from a centre, with the centre's neighbours through
// which it is reached. Copies are deep: a copy's OneHopIds is its own list.
struct Two_Hop_Set {
    int NodeId = 0;
    int LinkCount = 0;
    std::vector<int> OneHopIds;
    bool Visited = false;
};
