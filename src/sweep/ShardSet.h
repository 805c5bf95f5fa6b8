#pragma once

#include "sweep/SweepRecord.h"

#include <string>
#include <vector>

// A folder given to a merge, with the record it holds.
struct RecordedFolder {
    std::string Folder;
    SweepRecord Record;
};

// The record of the folders' rows taken together: their plan, shard 1/1
// when they hold the whole grid, or with `partial` the shards they hold,
// marked partial. Throws std::runtime_error naming the folders when two are
// sweeps of different plans or hold the same shard, and, without `partial`,
// naming the shards that none of them holds.
SweepRecord JoinShardRecords(const std::vector<RecordedFolder>& folders, bool partial);
