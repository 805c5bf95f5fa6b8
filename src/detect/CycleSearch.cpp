/*
 * Looks for a ring by walking from cycle set to cycle set through the ids they share. Seeding must
 * come first: it resets the visited flags, records the ids that close the ring and yields the
 * first target. The walk then enters sets holding the current target until none is left, and
 * reports through the centre's CycleText.
 */
#include "detect/CycleSearch.h"

#include "model/Orderings.h"

#include <algorithm>
#include <utility>

std::size_t MostSharedNeighbour(const std::vector<Two_Hop_Set>& sets, std::size_t index)
{
    const std::vector<int>& list = sets[index].OneHopIds;
    std::vector<std::size_t> counts(list.size(), 0);
    for (std::size_t j = 0; j < sets.size(); ++j) {
        if (j == index)
            continue;
        // For the list {3, 5, 7} and other sets {5, 7} and {7}, the counts are 0, 1, 2 and
        // position 2 wins.
        for (std::size_t a = 0; a < list.size(); ++a)
            counts[a] += static_cast<std::size_t>(std::count(sets[j].OneHopIds.begin(), sets[j].OneHopIds.end(), list[a]));
    }
    std::size_t best = 0;
    for (std::size_t a = 1; a < counts.size(); ++a) {
        if (counts[a] > counts[best])
            best = a;
    }
    return best;
}

std::optional<int> SeedCycle(CentreState& centre)
{
    std::vector<Two_Hop_Set>& sets = centre.CycleSets;
    if (sets.empty())
        return std::nullopt;
    for (Two_Hop_Set& set : sets)
        set.Visited = false;
    const std::size_t k = MostSharedNeighbour(sets, 0);
    sets[0].Visited = true;
    std::vector<int>& first = sets[0].OneHopIds;
    // Taken before the removal, so the first target is itself a closing id.
    centre.ClosingIds = first;
    if (first.empty())
        return std::nullopt;
    const int target = first[k];
    RemoveValue(first, target);
    return target;
}

namespace {

std::optional<std::size_t> FirstUnvisitedHolder(const std::vector<Two_Hop_Set>& sets, int target)
{
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::vector<int>& ids = sets[i].OneHopIds;
        if (!sets[i].Visited && std::find(ids.begin(), ids.end(), target) != ids.end())
            return i;
    }
    return std::nullopt;
}

}  // namespace

std::string FindCycle(NetworkState& network, int centreId, std::vector<Two_Hop_Set> sets, int target)
{
    return FindCycle(network.Centre(centreId), std::move(sets), target);
}

std::string FindCycle(CentreState& centre, std::vector<Two_Hop_Set> sets, int target)
{
    // Each pass marks one more set visited, so the loop ends after at most as many passes as there
    // are sets.
    while (const std::optional<std::size_t> found = FirstUnvisitedHolder(sets, target)) {
        const std::size_t i = *found;
        // The choice is made before the removal, so the target takes part in it.
        const std::size_t k = MostSharedNeighbour(sets, i);
        // The set holds the target, so its list is not empty here.
        const int lastBefore = sets[i].OneHopIds.back();
        for (Two_Hop_Set& set : sets)
            RemoveValue(set.OneHopIds, target);
        const std::vector<int>& left = sets[i].OneHopIds;
        // k is not adjusted for the removal; past the end it means the former last entry.
        const int next = k < left.size() ? left[k] : lastBefore;
        sets[i].Visited = true;
        // Closing does not stop the walk, and no later step clears the text.
        if (std::find(centre.ClosingIds.begin(), centre.ClosingIds.end(), next) != centre.ClosingIds.end())
            centre.CycleText = FindCycleText;
        target = next;
    }
    return centre.CycleText;
}
