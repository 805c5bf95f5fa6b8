/*
 * Sorts flagged nodes into one list per border, checking each border number before it is used as
 * an index.
 */
#include "score/BorderMembers.h"

#include <stdexcept>
#include <string>

// `judgedIndex` must be below the length of `nearest`, as a span's operator[] does not check it.
// With 3 borders, 0 to 2 pass; -1 and 3 throw.
std::size_t NearestBorderOf(std::size_t judgedIndex, std::size_t borderCount, std::span<const int> nearest)
{
    const int border = nearest[judgedIndex];
    if (border < 0 || static_cast<std::size_t>(border) >= borderCount)
        throw std::invalid_argument("judged node " + std::to_string(judgedIndex) + " has no border " +
                                    std::to_string(border) + " among " + std::to_string(borderCount));
    return static_cast<std::size_t>(border);
}

std::vector<std::vector<int>> FlaggedMembersByBorder(std::span<const JudgedNode> judged, std::size_t borderCount,
                                                     std::span<const int> nearest)
{
    if (nearest.size() != judged.size())
        throw std::invalid_argument("the nearest borders number " + std::to_string(nearest.size()) + " for " +
                                    std::to_string(judged.size()) + " judged nodes");
    // A border without flagged nodes keeps an empty list: ids 7 and 9 at border 1 of 3 give {{},
    // {7, 9}, {}}.
    std::vector<std::vector<int>> members(borderCount);
    for (std::size_t k = 0; k < judged.size(); ++k)
        if (judged[k].Flagged && InTruthPlus(judged[k]))
            members[NearestBorderOf(k, borderCount, nearest)].push_back(judged[k].Id);
    return members;
}
