/*
 * Joins the records of separately run shards into one record for the merged table. The folders
 * must first agree on the plan, then no shard may be held twice, and then the gaps are counted. A
 * full set becomes an ordinary unsharded record; an incomplete one is refused unless a partial
 * merge was asked for.
 */
#include "sweep/ShardSet.h"

#include "sweep/PlanDifference.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace {

// Needs at least one folder. Comparing each with the first is enough, because equality of the
// compared texts carries over between the others.
void CheckOnePlan(const std::vector<RecordedFolder>& folders)
{
    const RecordedFolder& first = folders.front();
    for (const RecordedFolder& other : folders) {
        if (const std::optional<PlanDifference> d = DifferenceOfPlans(first.Record, other.Record))
            throw std::runtime_error(first.Folder + " and " + other.Folder + " are sweeps of different plans: " +
                                     d->Option + " is " + d->First + " in " + first.Folder + " and " + d->Second +
                                     " in " + other.Folder);
    }
}

// Which folder holds each shard, every shard at most once.
std::map<int, const RecordedFolder*> HeldShards(const std::vector<RecordedFolder>& folders)
{
    // The pointers refer into the caller's vector, which must outlive the map. The first folder's
    // shard count serves for all, as CheckOnePlan has already compared it.
    std::map<int, const RecordedFolder*> held;
    const int count = folders.front().Record.ShardCount;
    for (const RecordedFolder& folder : folders) {
        for (const int shard : folder.Record.Shards) {
            const auto [at, added] = held.emplace(shard, &folder);
            if (!added)
                throw std::runtime_error("shard " + std::to_string(shard) + " of " + std::to_string(count) +
                                         " is given twice: " + at->second->Folder + " and " + folder.Folder);
        }
    }
    return held;
}

// "shard 2 of 4 is missing", "shards 2 and 4 of 4 are missing"; a long list cut short.
std::string MissingText(const std::vector<int>& missing, int count)
{
    constexpr std::size_t MostNamed = 10;
    std::string list;
    const std::size_t named = missing.size() > MostNamed ? MostNamed : missing.size();
    // The word "and" goes before the last number only when the whole list is named. With twelve
    // missing, ten are joined by commas and " and 2 more" follows.
    for (std::size_t k = 0; k < named; ++k)
        list += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + std::to_string(missing[k]);
    if (named < missing.size())
        list += " and " + std::to_string(missing.size() - named) + " more";
    const bool one = missing.size() == 1;
    return std::string(one ? "shard " : "shards ") + list + " of " + std::to_string(count) + (one ? " is" : " are") +
           " missing";
}

}  // namespace

SweepRecord JoinShardRecords(const std::vector<RecordedFolder>& folders, bool partial)
{
    if (folders.empty())
        throw std::runtime_error("no shards to merge");
    CheckOnePlan(folders);
    const std::map<int, const RecordedFolder*> held = HeldShards(folders);
    SweepRecord joined = folders.front().Record;
    std::vector<int> missing;
    joined.Shards.clear();
    // Walking the numbers upwards sorts both lists, whatever order the folders came in.
    for (int shard = 1; shard <= joined.ShardCount; ++shard)
        (held.contains(shard) ? joined.Shards : missing).push_back(shard);
    // With nothing missing the result reads as shard 1 of 1, even when a partial merge was
    // allowed.
    if (missing.empty()) {
        joined.ShardCount = 1;
        joined.Shards = {1};
        joined.Partial = false;
        return joined;
    }
    if (!partial)
        throw std::runtime_error(MissingText(missing, joined.ShardCount) + "; --partial merges the shards there are");
    // The original shard count stays, so the shard numbers still say which part of the grid is
    // held.
    joined.Partial = true;
    return joined;
}
