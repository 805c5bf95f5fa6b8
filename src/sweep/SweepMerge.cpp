/*
 * Merges shard tables by giving each row the grid index of its job, sorting by that index and
 * copying the rows out. Until then only pointers into the given tables are kept.
 */
#include "sweep/SweepMerge.h"

#include "sweep/RecordRows.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

std::vector<SweepRow> MergeSweepRows(const std::vector<ShardTable>& tables)
{
    // Each row at its grid index, which its record tells: the table lists its shards' jobs in grid order.
    std::vector<std::pair<std::size_t, const SweepRow*>> placed;
    for (const ShardTable& table : tables) {
        // Must come before the rows are matched to jobs by position.
        CheckRowsOfRecord(table.Rows, table.Record, table.Name);
        const std::vector<SweepJob> jobs = RecordJobs(table.Record);
        for (std::size_t k = 0; k < jobs.size(); ++k)
            placed.emplace_back(jobs[k].Index, &table.Rows[k]);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // After sorting, equal indexes are neighbours. Gaps are let through: with one row a network,
    // indexes 0, 2, 3 and 5 merge without complaint.
    const auto same = std::adjacent_find(placed.begin(), placed.end(),
                                         [](const auto& a, const auto& b) { return a.first == b.first; });
    if (same != placed.end())
        throw std::runtime_error(std::string("the ") + tables.front().Record.Plan.RowNoun() + " of grid index " +
                                 std::to_string(same->first) + " is in more than one shard");
    std::vector<SweepRow> rows;
    rows.reserve(placed.size());
    for (const auto& [index, row] : placed)
        rows.push_back(*row);
    return rows;
}
