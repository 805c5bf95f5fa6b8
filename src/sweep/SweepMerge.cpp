#include "sweep/SweepMerge.h"

#include <algorithm>
#include <stdexcept>
#include <string>

std::vector<SweepRow> MergeSweepRows(std::vector<std::vector<SweepRow>> shards)
{
    std::vector<SweepRow> rows;
    for (std::vector<SweepRow>& shard : shards)
        rows.insert(rows.end(), shard.begin(), shard.end());
    const auto before = [](const SweepRow& a, const SweepRow& b) {
        return a.TargetDegree < b.TargetDegree || (a.TargetDegree == b.TargetDegree && a.Seed < b.Seed);
    };
    std::stable_sort(rows.begin(), rows.end(), before);
    const auto same = std::adjacent_find(rows.begin(), rows.end(), [&](const SweepRow& a, const SweepRow& b) {
        return !before(a, b) && !before(b, a);
    });
    if (same != rows.end())
        throw std::runtime_error("the network of degree " + std::to_string(same->TargetDegree) + " and seed " +
                                 std::to_string(same->Seed) + " is in more than one shard");
    return rows;
}
