#pragma once

#include <cstddef>

// Watches the global operator new while it lives: Largest() is the biggest
// single request made since the probe was created. The test binary replaces
// the global allocation functions to make this possible.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t Largest() const;
};
