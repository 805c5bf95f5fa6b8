/*
 * Measures how large the neighbourhoods in a network are and turns such sizes into verdicts
 * against their mean. Both counting functions return a vector indexed by the input's node numbers,
 * the order in which JudgeBySize looks up an id, so either result can be handed to it. The mean is
 * taken over all sizes, even when only a few ids are judged.
 */
#include "detectors/NeighbourhoodSize.h"

#include "detectors/BreadthFirstGraph.h"
#include "model/StopPoll.h"

#include <numeric>

std::vector<std::int64_t> DegreesOf(const DetectorInput& input)
{
    std::vector<std::int64_t> degrees;
    // A few milliseconds for millions of nodes: read once.
    ThrowIfStopped(input.Stop);
    degrees.reserve(input.Neighbours.size());
    for (const std::span<const int> list : input.Neighbours)
        degrees.push_back(static_cast<std::int64_t>(list.size()));
    return degrees;
}

std::vector<std::int64_t> TwoHopCountsOf(const DetectorInput& input)
{
    const BreadthFirstGraph graph(input);
    const std::int64_t nodes = graph.Nodes();
    std::vector<std::int64_t> counts(static_cast<std::size_t>(nodes), 0);
    // Each thread counts a run of the numbering with marks of its own: the counts do not depend on the threads.
#pragma omp parallel
    {
        // The last node whose count saw each node: one array for all, no clearing between nodes.
        std::vector<int> seenBy(static_cast<std::size_t>(nodes), -1);
        StopPoll poll(input.Stop);
#pragma omp for schedule(static)
        for (std::int64_t k = 0; k < nodes; ++k) {
            // An OpenMP loop cannot be left early, so after a stop the remaining turns are skipped
            // and the exception waits until the threads have joined.
            if (poll.Stopped(k))
                continue;
            const int v = static_cast<int>(k);
            std::int64_t count = 0;
            // Marked before the walk because the neighbours' lists lead back to v, which must not
            // count itself.
            seenBy[static_cast<std::size_t>(v)] = v;
            const auto see = [&](int u) {
                int& seen = seenBy[static_cast<std::size_t>(u)];
                // A node reached by several paths counts once. In a triangle 0, 1, 2 with v = 0,
                // node 1 counts, its list adds 2, and meeting 2 again as a neighbour adds nothing:
                // the count is 2.
                if (seen != v) {
                    seen = v;
                    ++count;
                }
            };
            for (const int n : graph.Neighbours(v)) {
                see(n);
                for (const int m : graph.Neighbours(n))
                    see(m);
            }
            // Back to the input's numbering; each turn writes its own element, so the threads need
            // no lock.
            counts[static_cast<std::size_t>(graph.Original(v))] = count;
        }
    }
    ThrowIfStopped(input.Stop);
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
            // Ids index `sizes` directly and must lie within it. For sizes 2, 4 and 6 the mean is
            // 4, so the first scores 0.5 and is flagged at a threshold of 0.8.
            const double score = static_cast<double>(sizes[static_cast<std::size_t>(id)]) / mean;
            verdict.Score = score;
            verdict.Flagged = score < threshold;
        }
        verdict.Reason = verdict.Flagged ? below : notBelow;
        verdicts.push_back(verdict);
    }
    return verdicts;
}
