#pragma once

#include "model/Pairs.h"
#include "model/TwoHopSet.h"

#include <vector>

bool TwoHopIdLess(const Pairs& a, const Pairs& b);
bool LinkCountGreater(const Two_Hop_Set& a, const Two_Hop_Set& b);
bool NodeIdLess(const Two_Hop_Set& a, const Two_Hop_Set& b);

// Every ordering is stable, so elements with equal keys keep their order and
// no result depends on the sort.
void SortPairList(std::vector<Pairs>& pairs);
void SortCandidateSets(std::vector<Two_Hop_Set>& sets);
void SortCycleSets(std::vector<Two_Hop_Set>& sets);
void SortIds(std::vector<int>& ids);

// True when every entry of `part` is matched by its own equal entry of
// `whole`; both ascending, repeats allowed.
bool ContainsAll(const std::vector<int>& whole, const std::vector<int>& part);
// Keeps the first of every run of equal ids in an ascending list.
void RemoveRepeats(std::vector<int>& ids);
// Deletes every entry equal to `value`; the rest keep their order.
void RemoveValue(std::vector<int>& ids, int value);
