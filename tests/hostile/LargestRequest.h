#pragma once

#include <cstddef>

// Watches the global operator new while it lives: Bytes() is the largest
// single request made since it was created. This test program replaces the
// global allocation functions to make that possible.
class LargestRequest {
public:
    LargestRequest();
    ~LargestRequest();
    LargestRequest(const LargestRequest&) = delete;
    LargestRequest& operator=(const LargestRequest&) = delete;

    std::size_t Bytes() const;
};
