#pragma once

// One link from a centre through one of its neighbours to a node two hops away.
struct Pairs {
    int TwoHopId;  // the two-hop node
    int OneHopId;  // the centre's neighbour through which it is reached
};
