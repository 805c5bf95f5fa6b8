/*
 * Orders the pair and set lists by one key each and tests or edits plain id lists. ContainsAll and
 * RemoveRepeats walk their lists once and need them ascending, as SortIds leaves them.
 */
#include "model/Orderings.h"

#include <algorithm>

bool TwoHopIdLess(const Pairs& a, const Pairs& b) { return a.TwoHopId < b.TwoHopId; }
bool LinkCountGreater(const Two_Hop_Set& a, const Two_Hop_Set& b) { return a.LinkCount > b.LinkCount; }
bool NodeIdLess(const Two_Hop_Set& a, const Two_Hop_Set& b) { return a.NodeId < b.NodeId; }

void SortPairList(std::vector<Pairs>& pairs) { std::stable_sort(pairs.begin(), pairs.end(), TwoHopIdLess); }
void SortCandidateSets(std::vector<Two_Hop_Set>& sets) { std::stable_sort(sets.begin(), sets.end(), LinkCountGreater); }
void SortCycleSets(std::vector<Two_Hop_Set>& sets) { std::stable_sort(sets.begin(), sets.end(), NodeIdLess); }
void SortIds(std::vector<int>& ids) { std::stable_sort(ids.begin(), ids.end()); }

bool ContainsAll(const std::vector<int>& whole, const std::vector<int>& part)
{
    // Each match uses up one entry on both sides: {1, 2, 2} contains {2, 2} but not {2, 2, 2}.
    auto a = whole.begin();
    auto b = part.begin();
    while (a != whole.end() && b != part.end()) {
        // The rest of whole is larger still, so the wanted id cannot turn up later.
        if (*b < *a)
            return false;
        if (*a < *b) {
            ++a;
        } else {
            ++a;
            ++b;
        }
    }
    return b == part.end();
}

void RemoveRepeats(std::vector<int>& ids) { ids.erase(std::unique(ids.begin(), ids.end()), ids.end()); }

void RemoveValue(std::vector<int>& ids, int value) { std::erase(ids, value); }
