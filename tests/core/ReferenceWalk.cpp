/*
 * Judges centres one after another from plain adjacency lists. For each centre it marks the
 * neighbourhood, groups the two-hop nodes by the neighbours that reach them, selects sets not
 * covered by another, and walks from set to set through shared ids until the walk runs out. A
 * centre whose walk meets an id of its first set is closed; otherwise it is a boundary. Marks
 * carry over from one centre to the next, so the order of centres matters.
 */
#include "ReferenceWalk.h"

#include <algorithm>

// Returns a position in the chosen set's list, not an id: that of the id found most often in the
// other sets. For {1, 2, 4} against {2, 3} and {2, 4} the counts are 0, 2, 1, so it returns 1.
// Ties go to the earliest entry, and an empty list also gives 0.
std::size_t ReferenceMostShared(std::vector<Two_Hop_Set> sets, std::size_t index)
{
    const std::vector<int> list = sets[index].OneHopIds;
    if (list.empty())
        return 0;
    std::vector<int> counts(list.size(), 0);
    for (std::size_t j = 0; j < sets.size(); ++j) {
        if (j == index)
            continue;
        for (std::size_t a = 0; a < list.size(); ++a)
            for (int e : sets[j].OneHopIds)
                if (e == list[a])
                    counts[a] += 1;
    }
    std::size_t best = 0;
    for (std::size_t a = 1; a < list.size(); ++a)
        if (counts[a] > counts[best])
            best = a;
    return best;
}

namespace {

void ReferenceRemove(std::vector<int>& ids, int value)
{
    std::vector<int> kept;
    for (int id : ids)
        if (id != value)
            kept.push_back(id);
    ids = kept;
}

bool Holds(const std::vector<int>& ids, int value) { return std::find(ids.begin(), ids.end(), value) != ids.end(); }

}  // namespace

// Follows only the first unvisited set that holds the target and never backtracks. Each level
// marks one set visited, which bounds the depth. The text lives in the shared centre, so a hit at
// any level reaches the top.
std::string ReferenceFindCycle(ReferenceCentre& centre, std::vector<Two_Hop_Set> sets, int target)
{
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].Visited)
            continue;
        for (std::size_t e = 0; e < sets[i].OneHopIds.size(); ++e) {
            if (sets[i].OneHopIds[e] != target)
                continue;
            // Counted before the target is removed but used as an index afterwards, so it can name
            // a later id: in {1, 2, 4, 7} with target 2 and k = 2, the shortened {1, 4, 7} gives
            // 7, not 4.
            const std::size_t k = ReferenceMostShared(sets, i);
            const int lastBefore = sets[i].OneHopIds.back();
            for (Two_Hop_Set& s : sets)
                ReferenceRemove(s.OneHopIds, target);
            // Entry k of the shortened list; k at its end names the former last entry.
            const int next = k < sets[i].OneHopIds.size() ? sets[i].OneHopIds[k] : lastBefore;
            sets[i].Visited = true;
            ReferenceFindCycle(centre, sets, next);
            if (Holds(centre.ClosingIds, next))
                centre.CycleText = "Find Cycle";
            return centre.CycleText;
        }
    }
    return centre.CycleText;
}

std::vector<ReferenceVerdict> ReferenceRun(const std::vector<std::vector<int>>& adjacency, int centres)
{
    const int count = static_cast<int>(adjacency.size());
    // Never cleared between centres: a node marked for an earlier centre can no longer be a
    // two-hop node for a later one.
    std::vector<int> mark(adjacency.size(), -1);
    std::vector<ReferenceVerdict> verdicts;
    for (int c = 0; c < centres && c < count; ++c) {
        for (int v : adjacency[c]) {
            mark[v] = c;
            mark[c] = c;
        }

        // Pairs (two-hop node, neighbour), then one group per two-hop node.
        std::vector<std::pair<int, int>> pairs;
        for (int v : adjacency[c])
            for (int t : adjacency[v])
                if (mark[t] == -1)
                    for (int back : adjacency[t])
                        if (back == v)
                            pairs.emplace_back(t, v);
        // Grouping compares only with the last group, so equal two-hop nodes must be adjacent.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Two_Hop_Set> groups;
        for (const auto& [t, v] : pairs) {
            if (!groups.empty() && groups.back().NodeId == t) {
                groups.back().LinkCount += 1;
                groups.back().OneHopIds.push_back(v);
                std::sort(groups.back().OneHopIds.begin(), groups.back().OneHopIds.end());
            } else {
                groups.push_back({t, 1, {v}, false});
            }
        }
        std::vector<Two_Hop_Set> candidates;
        for (const Two_Hop_Set& g : groups)
            if (g.LinkCount > 1)
                candidates.push_back(g);

        // Selection.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Two_Hop_Set& a, const Two_Hop_Set& b) { return a.LinkCount > b.LinkCount; });
        std::vector<Two_Hop_Set> cycle;
        if (!candidates.empty()) {
            cycle.push_back(candidates[0]);
            for (Two_Hop_Set& s : candidates) {
                std::sort(s.OneHopIds.begin(), s.OneHopIds.end());
                s.OneHopIds.erase(std::unique(s.OneHopIds.begin(), s.OneHopIds.end()), s.OneHopIds.end());
            }
            // A set is dropped only if one chosen set holds all its ids: after {1, 2, 4}, {2, 4}
            // goes and {2, 3} stays. std::includes needs the sorted lists made above.
            for (std::size_t d = 1; d < candidates.size(); ++d) {
                const auto& part = candidates[d].OneHopIds;
                const bool covered = std::any_of(cycle.begin(), cycle.end(), [&](const Two_Hop_Set& s) {
                    return std::includes(s.OneHopIds.begin(), s.OneHopIds.end(), part.begin(), part.end());
                });
                if (!covered)
                    cycle.push_back(candidates[d]);
            }
            // From here cycle[0] is the set with the lowest node id, not the largest.
            std::stable_sort(cycle.begin(), cycle.end(), [](const Two_Hop_Set& a, const Two_Hop_Set& b) { return a.NodeId < b.NodeId; });
        }

        ReferenceVerdict verdict;
        for (const Two_Hop_Set& s : cycle)
            verdict.CycleSetIds.push_back(s.NodeId);

        // Seed and decision.
        if (cycle.size() < 4) {
            verdict.Boundary = true;
        } else {
            for (Two_Hop_Set& s : cycle)
                s.Visited = false;
            // For sets {1, 2}, {2, 3}, {3, 4}, {1, 4} the target is 1; the walk goes on to 4, 3
            // and 2, and 2 is a closing id, so the centre is no boundary. The closing ids are
            // copied before the target leaves the first set.
            const std::size_t k = ReferenceMostShared(cycle, 0);
            cycle[0].Visited = true;
            const int target = cycle[0].OneHopIds[k];
            ReferenceCentre centre{cycle[0].OneHopIds, ""};
            ReferenceRemove(cycle[0].OneHopIds, target);
            verdict.Boundary = ReferenceFindCycle(centre, cycle, target).empty();
        }
        verdicts.push_back(verdict);
    }
    return verdicts;
}
