#pragma once

// What a Run must decide, checked against the neighbour relation alone.

#include "detect/RunDriver.h"

#include <map>
#include <vector>

// The two-hop nodes of one centre, as the marking rule implies them: every
// node not claimed by this or an earlier centre that is a neighbour of one of
// the centre's neighbours, with those neighbours (ascending).
using TwoHopGroups = std::map<int, std::vector<int>>;

// The groups of every centre 0 .. centres - 1, marks accumulating from centre
// to centre: a centre with neighbours claims itself and its neighbours.
std::vector<TwoHopGroups> ReferenceGroups(const std::vector<std::vector<int>>& neighbours, int centres);

// Checks the verdicts of one Run (taken with KeepCycleSets) against the
// reference groups: one verdict per centre in id order with the right degree;
// each centre's cycle sets are groups reached through two or more
// neighbours, listed ascending, none covered by a set selected before it,
// and every other such group covered by one selected before it (selection
// goes by falling link count, ties by node id); the reason agrees with the
// number of sets and the verdict with the reason. Reports through gtest.
void ExpectRunConsistent(const std::vector<std::vector<int>>& neighbours, const std::vector<TwoHopGroups>& groups,
                         const std::vector<CentreVerdict>& verdicts);
