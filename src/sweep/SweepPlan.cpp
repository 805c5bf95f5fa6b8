#include "sweep/SweepPlan.h"

std::vector<SweepJob> SweepJobs(const SweepPlan& plan)
{
    std::vector<SweepJob> jobs;
    std::size_t index = 0;
    for (const double degree : plan.Degrees) {
        for (int seed = 1; seed <= plan.Seeds; ++seed, ++index) {
            if (index % static_cast<std::size_t>(plan.Shard.Count) == static_cast<std::size_t>(plan.Shard.Index - 1))
                jobs.push_back({index, degree, static_cast<std::uint64_t>(seed)});
        }
    }
    return jobs;
}
