#pragma once

#include "detectors/Detector.h"

#include <cstddef>
#include <vector>

// Asks the memory for the cache line at `address`, without waiting for it.
inline void PrefetchLine(const void* address)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // GCC 12 drops a __builtin_prefetch whose address is loaded in a loop
    // that also grows the vector it is loaded from; the instruction itself stays.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// A breadth-first search reads the lists of its queue in an order the
// memory cannot guess: a node's list is somewhere in the network's arena,
// a cache miss away. Asking for the lists a few places ahead in the queue
// (the span first, then the ids it points to) overlaps those misses rather
// than waiting for each in turn. Only a hint: nothing read depends on it.
inline void PrefetchList(const DetectorInput& input, const std::vector<int>& queue, std::size_t next)
{
    constexpr std::size_t ListsAhead = 8;
    if (next + 2 * ListsAhead < queue.size())
        PrefetchLine(&input.Neighbours[static_cast<std::size_t>(queue[next + 2 * ListsAhead])]);
    if (next + ListsAhead < queue.size()) {
        const std::span<const int> list = input.Neighbours[static_cast<std::size_t>(queue[next + ListsAhead])];
        if (!list.empty())
            PrefetchLine(list.data());
    }
}
