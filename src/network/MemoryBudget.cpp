/*
 * Derives the default budget from sysconf's page count and page size.
 */
#include "network/MemoryBudget.h"

#include <cstdint>

#include <unistd.h>

std::size_t DefaultMemoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX;
    // Halves whole pages first, so 5 pages budget 2.
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
}
