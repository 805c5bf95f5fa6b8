#pragma once

#include "sweep/SweepPlan.h"

#include <iosfwd>
#include <string>
#include <vector>

// What a sweep folder's rows are, kept beside its sweep.csv: the options that
// shape the rows, the program version that ran them, and which shards of the
// grid the folder holds. A sweep writes it before any network runs, so that
// even an interrupted folder knows its plan.
struct SweepRecord {
    SweepPlan Plan;  // Plan.Shard is left {1, 1}: the shards are below
    std::string Version;
    int ShardCount = 1;
    std::vector<int> Shards{1};  // ascending, each in 1 .. ShardCount
    bool Partial = false;        // a merge that went on without some shards
};

// The record of a sweep of the plan's shard, run by that program version.
SweepRecord RecordOfSweep(const SweepPlan& plan, std::string version);

// The plan of one shard K of the record's grid.
SweepPlan ShardPlan(const SweepRecord& record, int shard);

// The jobs of every shard the record holds, in grid order.
std::vector<SweepJob> RecordJobs(const SweepRecord& record);

// "accumulate" or "per-centre", as the record and the command line name them.
const char* MarksName(MarkMode marks);

// "1/1", "2/4", or "1, 3 of 4" for a partial merge.
std::string ShardsText(const SweepRecord& record);

// sweep-plan.json: one JSON object; the degrees and the range as exact
// doubles, so that reading gives back the very plan written.
void WriteSweepRecord(std::ostream& out, const SweepRecord& record);

// Throws std::runtime_error naming `name` for anything that is not a plan
// record a sweep could have written: not JSON, a missing or unknown key, a
// value out of its range, a grid larger than MostSweepNetworks.
SweepRecord ReadSweepRecord(std::istream& in, const std::string& name);
