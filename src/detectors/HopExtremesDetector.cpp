#include "detectors/HopExtremesDetector.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int Unreached = INT_MAX;

// Hop distances from one root over its component, kept in one array for the
// whole network: only the component's entries are written.
class ComponentSearch {
public:
    explicit ComponentSearch(const DetectorInput& input)
        : input_(input), distance_(static_cast<std::size_t>(input.Nodes()), Unreached)
    {
    }

    // The component's nodes in breadth-first order from `root`, with their distances.
    const std::vector<int>& From(int root)
    {
        for (const int v : order_)
            distance_[static_cast<std::size_t>(v)] = Unreached;
        order_.clear();
        order_.push_back(root);
        distance_[static_cast<std::size_t>(root)] = 0;
        for (std::size_t next = 0; next < order_.size(); ++next) {
            const int v = order_[next];
            const int farther = distance_[static_cast<std::size_t>(v)] + 1;
            for (const int n : input_.Neighbours[static_cast<std::size_t>(v)]) {
                int& d = distance_[static_cast<std::size_t>(n)];
                if (d == Unreached) {
                    d = farther;
                    order_.push_back(n);
                }
            }
        }
        return order_;
    }

    int Distance(int v) const { return distance_[static_cast<std::size_t>(v)]; }

    // No neighbour of v is farther from the last root than v.
    bool Extreme(int v) const
    {
        const int own = Distance(v);
        const auto lists = input_.Neighbours[static_cast<std::size_t>(v)];
        return std::none_of(lists.begin(), lists.end(), [&](int n) { return Distance(n) > own; });
    }

private:
    const DetectorInput& input_;
    std::vector<int> distance_;
    std::vector<int> order_;
};

// Runs every root of every component, telling `visit` the search after each root.
template <class Visit>
void ForEachRoot(const DetectorInput& input, int rootsPerComponent, Visit visit)
{
    const auto nodes = static_cast<std::size_t>(input.Nodes());
    ComponentSearch search(input);
    std::vector<char> placed(nodes, 0);
    // The least distance to the roots chosen so far, of the current component's nodes.
    std::vector<int> least(nodes, Unreached);
    for (int first = 0; first < input.Nodes(); ++first) {
        if (placed[static_cast<std::size_t>(first)])
            continue;
        std::vector<int> component = search.From(first);
        std::sort(component.begin(), component.end());  // ascending, for the lowest id on ties
        for (const int v : component)
            placed[static_cast<std::size_t>(v)] = 1;
        int root = first;
        for (int k = 0; k < rootsPerComponent; ++k) {
            if (k > 0)
                search.From(root);
            visit(search, component, root);
            int farthest = -1;
            int best = 0;  // a root's least distance is 0: it is never chosen again
            for (const int v : component) {
                int& d = least[static_cast<std::size_t>(v)];
                d = std::min(d, search.Distance(v));
                if (d > best) {
                    best = d;
                    farthest = v;
                }
            }
            if (farthest < 0)
                break;
            root = farthest;
        }
    }
}

}  // namespace

std::string HopExtremesDetector::Name() const { return "hop-extremes:" + std::to_string(roots_); }

std::vector<std::vector<int>> HopExtremeRoots(const DetectorInput& input, int rootsPerComponent)
{
    std::vector<std::vector<int>> roots;
    int current = -1;
    ForEachRoot(input, rootsPerComponent, [&](const ComponentSearch&, const std::vector<int>& component, int root) {
        if (component.front() != current) {
            current = component.front();
            roots.emplace_back();
        }
        roots.back().push_back(root);
    });
    return roots;
}

std::vector<DetectorVerdict> HopExtremesDetector::Judge(const DetectorInput& input, std::span<const int> ids) const
{
    const auto nodes = static_cast<std::size_t>(input.Nodes());
    std::vector<char> judged(nodes, 0);
    for (const int id : ids)
        judged[static_cast<std::size_t>(id)] = 1;
    std::vector<char> flagged(nodes, 0);
    ForEachRoot(input, roots_, [&](const ComponentSearch& search, const std::vector<int>& component, int) {
        for (const int v : component)
            if (judged[static_cast<std::size_t>(v)] && !flagged[static_cast<std::size_t>(v)] && search.Extreme(v))
                flagged[static_cast<std::size_t>(v)] = 1;
    });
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
