#pragma once

#include "sweep/SweepPlan.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepRow.h"

#include <optional>
#include <string>
#include <vector>

// Why the row is not the network of that job of the plan (another target
// degree, seed or node count), or nothing when it is.
std::optional<std::string> RowMismatch(const SweepRow& row, const SweepJob& job, const SweepPlan& plan);

// Throws std::runtime_error naming `name` (and the line of sweep.csv) when
// the rows are not the networks of the record's shards in grid order, each
// once: a table that does not belong to the record beside it.
void CheckRowsOfRecord(const std::vector<SweepRow>& rows, const SweepRecord& record, const std::string& name);
