#pragma once

#include "sweep/SweepRecord.h"
#include "sweep/SweepRow.h"

#include <string>
#include <vector>

// One folder's sweep.csv with the plan record beside it.
struct ShardTable {
    std::string Name;  // the table's file, for messages
    SweepRecord Record;
    std::vector<SweepRow> Rows;
};

// The rows of several shards of one plan as one sweep gives them: in grid
// order. Throws std::runtime_error when a table's rows are not the networks
// of its record (CheckRowsOfRecord), or when two tables hold one network.
std::vector<SweepRow> MergeSweepRows(const std::vector<ShardTable>& tables);
