#include "detectors/HopExtremesDetector.h"

#include "detectors/BreadthFirstGraph.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int Unreached = INT_MAX;

// Hop distances from one root over its component, kept in one array for the
// whole network: only the component's entries are written. Nodes in the
// graph's numbering.
class ComponentSearch {
public:
    ComponentSearch(const BreadthFirstGraph& graph, const WorkStop* stop)
        : graph_(graph), poll_(stop), distance_(static_cast<std::size_t>(graph.Nodes()), Unreached)
    {
    }

    // Sets the distances of the component's nodes from `root`; throws
    // WorkStopped when the stop is requested on the way.
    void From(int root)
    {
        for (const int v : order_)
            distance_[static_cast<std::size_t>(v)] = Unreached;
        order_.clear();
        order_.push_back(root);
        distance_[static_cast<std::size_t>(root)] = 0;
        for (std::size_t next = 0; next < order_.size(); ++next) {
            // Counted over every search, so that many small components read it no more often.
            poll_.Check(taken_++);
            const int v = order_[next];
            const int farther = distance_[static_cast<std::size_t>(v)] + 1;
            for (const int n : graph_.Neighbours(v)) {
                int& d = distance_[static_cast<std::size_t>(n)];
                if (d == Unreached) {
                    d = farther;
                    order_.push_back(n);
                }
            }
        }
    }

    // Sets the distances of the component begin .. end - 1 from its first
    // node, as the graph's numbering found them: the search it would repeat.
    void FromFirst(int begin, int end)
    {
        for (const int v : order_)
            distance_[static_cast<std::size_t>(v)] = Unreached;
        order_.clear();
        for (int v = begin; v < end; ++v) {
            distance_[static_cast<std::size_t>(v)] = graph_.HopsFromFirst(v);
            order_.push_back(v);
        }
    }

    int Distance(int v) const { return distance_[static_cast<std::size_t>(v)]; }

    // No neighbour of v is farther from the last root than v.
    bool Extreme(int v) const
    {
        const int own = Distance(v);
        const auto list = graph_.Neighbours(v);
        return std::none_of(list.begin(), list.end(), [&](int n) { return Distance(n) > own; });
    }

private:
    const BreadthFirstGraph& graph_;
    StopPoll poll_;
    std::int64_t taken_ = 0;  // nodes taken from the queues of all the searches
    std::vector<int> distance_;
    std::vector<int> order_;
};

// Runs every root of every component, telling `visit` the search after
// each root with the component's nodes, begin to end in the graph's
// numbering. Throws WorkStopped when `stop` is requested: the next root's
// search reads it, and a visit that reads it may skip the nodes left.
template <class Visit>
void ForEachRoot(const BreadthFirstGraph& graph, int rootsPerComponent, const WorkStop* stop, Visit visit)
{
    ComponentSearch search(graph, stop);
    // The least distance to the roots chosen so far, of the current component's nodes.
    std::vector<int> least(static_cast<std::size_t>(graph.Nodes()), Unreached);
    const std::vector<int>& starts = graph.ComponentStarts();
    // Read a block of components at a time, for a network of many small ones.
    StopPoll poll(stop);
    for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
        poll.Check(static_cast<std::int64_t>(c));
        const int begin = starts[c];
        const int end = starts[c + 1];
        int root = begin;  // the component's lowest id
        for (int k = 0; k < rootsPerComponent; ++k) {
            if (k == 0)
                search.FromFirst(begin, end);
            else
                search.From(root);
            visit(search, begin, end, root);
            int farthest = -1;
            int best = 0;  // a root's least distance is 0: it is never chosen again
            for (int v = begin; v < end; ++v) {
                int& d = least[static_cast<std::size_t>(v)];
                d = std::min(d, search.Distance(v));
                // The lowest id in the input on ties, whatever the numbering.
                if (d > best || (d == best && farthest >= 0 && graph.Original(v) < graph.Original(farthest))) {
                    best = d;
                    farthest = v;
                }
            }
            if (farthest < 0)
                break;
            root = farthest;
        }
    }
    ThrowIfStopped(stop);
}

}  // namespace

std::string HopExtremesDetector::Name() const { return "hop-extremes:" + std::to_string(roots_); }

std::vector<std::vector<int>> HopExtremeRoots(const DetectorInput& input, int rootsPerComponent)
{
    const BreadthFirstGraph graph(input);
    std::vector<std::vector<int>> roots;
    int current = -1;
    ForEachRoot(graph, rootsPerComponent, input.Stop, [&](const ComponentSearch&, int begin, int, int root) {
        if (begin != current) {
            current = begin;
            roots.emplace_back();
        }
        roots.back().push_back(graph.Original(root));
    });
    return roots;
}

std::vector<DetectorVerdict> HopExtremesDetector::Judge(const DetectorInput& input, std::span<const int> ids) const
{
    const BreadthFirstGraph graph(input);
    const auto nodes = static_cast<std::size_t>(input.Nodes());
    std::vector<char> judged(nodes, 0);
    for (const int id : ids)
        judged[static_cast<std::size_t>(id)] = 1;
    // In the graph's numbering, so that the checks read memory in order.
    std::vector<char> judgedHere(nodes, 0);
    for (int v = 0; v < graph.Nodes(); ++v)
        judgedHere[static_cast<std::size_t>(v)] = judged[static_cast<std::size_t>(graph.Original(v))];
    std::vector<char> flaggedHere(nodes, 0);
    ForEachRoot(graph, roots_, input.Stop, [&](const ComponentSearch& search, int begin, int end, int) {
        // Each node's check reads only the distances: the nodes are shared
        // among the cores. A stop skips the rest, and ForEachRoot throws it.
        StopPoll poll(input.Stop);
#pragma omp parallel for schedule(static) if (end - begin > 4096) firstprivate(poll)
        for (int v = begin; v < end; ++v) {
            const auto at = static_cast<std::size_t>(v);
            if (!poll.Stopped(v) && judgedHere[at] && !flaggedHere[at] && search.Extreme(v))
                flaggedHere[at] = 1;
        }
    });
    std::vector<char> flagged(nodes, 0);
    for (int v = 0; v < graph.Nodes(); ++v)
        flagged[static_cast<std::size_t>(graph.Original(v))] = flaggedHere[static_cast<std::size_t>(v)];
    std::vector<DetectorVerdict> verdicts;
    verdicts.reserve(ids.size());
    for (const int id : ids) {
        DetectorVerdict verdict;
        verdict.Id = id;
        verdict.Flagged = flagged[static_cast<std::size_t>(id)] != 0;
        if (input.Neighbours[static_cast<std::size_t>(id)].empty())
            verdict.Reason = "no neighbours";
        else
            verdict.Reason = verdict.Flagged ? "no neighbour farther from a root" : "a neighbour farther from every root";
        verdicts.push_back(verdict);
    }
    return verdicts;
}
