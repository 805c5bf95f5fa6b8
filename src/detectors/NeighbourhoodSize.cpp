#include "detectors/NeighbourhoodSize.h"

#include <numeric>

std::vector<std::int64_t> DegreesOf(const DetectorInput& input)
{
    std::vector<std::int64_t> degrees;
    degrees.reserve(input.Neighbours.size());
    for (const std::span<const int> list : input.Neighbours)
        degrees.push_back(static_cast<std::int64_t>(list.size()));
    return degrees;
}

std::vector<std::int64_t> TwoHopCountsOf(const DetectorInput& input)
{
    const auto nodes = static_cast<std::size_t>(input.Nodes());
    std::vector<std::int64_t> counts(nodes, 0);
    // The last node whose count saw each node: one array for all, no clearing between nodes.
    std::vector<int> seenBy(nodes, -1);
    for (int v = 0; v < input.Nodes(); ++v) {
        std::int64_t count = 0;
        seenBy[static_cast<std::size_t>(v)] = v;
        const auto see = [&](int u) {
            int& seen = seenBy[static_cast<std::size_t>(u)];
            if (seen != v) {
                seen = v;
                ++count;
            }
        };
        for (const int n : input.Neighbours[static_cast<std::size_t>(v)]) {
            see(n);
            for (const int m : input.Neighbours[static_cast<std::size_t>(n)])
                see(m);
        }
        counts[static_cast<std::size_t>(v)] = count;
    }
    return counts;
}

std::vector<DetectorVerdict> JudgeBySize(std::span<const std::int64_t> sizes, std::span<const int> ids, double threshold,
                                         std::string_view below, std::string_view notBelow)
{
    const std::int64_t total = std::accumulate(sizes.begin(), sizes.end(), std::int64_t{0});
    const double mean = sizes.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(sizes.size());
    std::vector<DetectorVerdict> verdicts;
    verdicts.reserve(ids.size());
    for (const int id : ids) {
        DetectorVerdict verdict;
        verdict.Id = id;
        if (mean > 0.0) {
            const double score = static_cast<double>(sizes[static_cast<std::size_t>(id)]) / mean;
            verdict.Score = score;
            verdict.Flagged = score < threshold;
        }
        verdict.Reason = verdict.Flagged ? below : notBelow;
        verdicts.push_back(verdict);
    }
    return verdicts;
}
