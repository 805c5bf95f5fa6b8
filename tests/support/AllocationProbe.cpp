/*
 * Replaces the program's global new and delete so that the largest single request made while a
 * probe lives can be read back. The constructor clears the maximum and starts the watch, and the
 * destructor ends it. Both atomics are global, so requests from all threads count, and probes must
 * not overlap: a second one would reset the first one's maximum.
 */
#include "support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // A failed exchange loads the current maximum into seen, so the loop ends once another
        // thread has stored a size at least as large.
        while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which would look like a failure, while new must return a pointer
    // even for size zero.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

}  // namespace

AllocationProbe::AllocationProbe()
{
    largest.store(0);
    watching.store(true);
}

AllocationProbe::~AllocationProbe() { watching.store(false); }

std::size_t AllocationProbe::Largest() const { return largest.load(); }

// Every plain form of the global allocation functions, so that all of them
// agree on malloc and free (the sanitizers check that they match).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so a bad_alloc leaving it would end the program.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
