/*
 * Lists a shard's jobs by walking the whole grid and skipping other shards' networks.
 */
#include "sweep/SweepPlan.h"

std::string SweepLinksText(const LinkModel& links) { return links.IsUnitDisk() ? std::string() : LinkModelText(links); }

std::vector<SweepJob> SweepJobs(const SweepPlan& plan)
{
    std::vector<SweepJob> jobs;
    const std::size_t detectors = plan.RowsPerNetwork();
    std::size_t network = 0;
    for (const double degree : plan.Degrees) {
        for (int seed = 1; seed <= plan.Seeds; ++seed, ++network) {
            // Skipped networks are counted too, keeping indexes global. Shard 2 of 3 takes
            // networks 1, 4, 7; with two detectors network 4 gives 8 and 9.
            if (network % static_cast<std::size_t>(plan.Shard.Count) != static_cast<std::size_t>(plan.Shard.Index - 1))
                continue;
            for (std::size_t d = 0; d < detectors; ++d)
                jobs.push_back({network * detectors + d, degree, static_cast<std::uint64_t>(seed), d});
        }
    }
    return jobs;
}
