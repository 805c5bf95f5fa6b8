#pragma once

#include <cstddef>

// The memory budget the programs give a network unless told otherwise: half
// the machine's physical memory, or no limit where that cannot be learnt.
std::size_t DefaultMemoryBudget();
