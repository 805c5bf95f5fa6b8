/*
 * Reduces a centre's candidate sets to those whose neighbour lists add something to the sets
 * already chosen.
 */
#include "detect/CycleSetSelection.h"

#include "model/Orderings.h"

#include <algorithm>

bool IsCovered(const Two_Hop_Set& candidate, const std::vector<Two_Hop_Set>& sets)
{
    return std::any_of(sets.begin(), sets.end(),
                       [&](const Two_Hop_Set& s) { return ContainsAll(s.OneHopIds, candidate.OneHopIds); });
}

void SelectCycleSets(NetworkState& network, int centre) { SelectCycleSets(network.Centre(centre)); }

void SelectCycleSets(CentreState& c)
{
    SortCandidateSets(c.CandidateSets);
    if (c.CandidateSets.empty())
        return;
    // The first candidate is copied before the lists are tidied.
    c.CycleSets.push_back(c.CandidateSets.front());
    for (Two_Hop_Set& candidate : c.CandidateSets) {
        SortIds(candidate.OneHopIds);
        RemoveRepeats(candidate.OneHopIds);
    }
    // Larger link counts come first: after {2, 5, 8}, the candidate {2, 5} is dropped and {5, 9}
    // is kept.
    for (std::size_t d = 1; d < c.CandidateSets.size(); ++d) {
        if (!IsCovered(c.CandidateSets[d], c.CycleSets))
            c.CycleSets.push_back(c.CandidateSets[d]);
    }
    // Sorting waits until the selection is over, and decides which set SeedCycle starts from.
    SortCycleSets(c.CycleSets);
}
