#include "detectors/HopProfileFeatures.h"

#include "detectors/BreadthFirstGraph.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// The components of the graph one sphere of a search induces, over the
// places its nodes were found at: a union-find kept between searches.
class SphereComponents {
public:
    void Reset(std::size_t size)
    {
        parent_.resize(size);
        std::iota(parent_.begin(), parent_.end(), 0);
        components_ = static_cast<int>(size);
    }
    void Join(int a, int b)
    {
        a = Root(a);
        b = Root(b);
        if (a == b)
            return;
        parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        --components_;
    }
    int Count() const { return components_; }

private:
    int Root(int a)
    {
        while (parent_[static_cast<std::size_t>(a)] != a) {
            int& up = parent_[static_cast<std::size_t>(a)];
            up = parent_[static_cast<std::size_t>(up)];
            a = up;
        }
        return a;
    }
    std::vector<int> parent_;
    int components_ = 0;
};

// One thread's search to four hops, with marks over the whole graph that
// need no clearing between searches: a node's hop and place count only
// when it was last seen by the search of the node at hand.
class ProfileSearch {
public:
    explicit ProfileSearch(const BreadthFirstGraph& graph)
        : graph_(graph),
          marks_(static_cast<std::size_t>(graph.Nodes()))
    {
    }

    HopProfile Of(int v)
    {
        HopProfile profile;
        Begin(v);
        for (const int n : graph_.Neighbours(v))
            See(v, n, 1, sphere1_);
        profile.Degree = static_cast<int>(sphere1_.size());
        ExpandFirstSphere(v, profile);
        ExpandSecondSphere(v, profile);
        profile.Ball2 = profile.Degree + static_cast<int>(sphere2_.size());
        profile.Ball3 = profile.Ball2 + static_cast<int>(sphere3_.size());
        return profile;
    }

private:
    void Begin(int v)
    {
        sphere1_.clear();
        sphere2_.clear();
        sphere3_.clear();
        marks_[static_cast<std::size_t>(v)] = {v, 0};
    }

    void See(int v, int w, std::uint8_t hop, std::vector<int>& sphere)
    {
        marks_[static_cast<std::size_t>(w)] = {v, static_cast<std::uint32_t>(sphere.size()) << 3 | hop};
        sphere.push_back(w);
    }

    bool InSphere(int v, int w, std::uint8_t hop) const
    {
        const Mark& mark = marks_[static_cast<std::size_t>(w)];
        return mark.SeenBy == v && mark.Hop() == hop;
    }

    // Finds the second sphere and, in the same pass, the links among the
    // neighbours: how many, how they join, and how many each shares with v.
    void ExpandFirstSphere(int v, HopProfile& profile)
    {
        components_.Reset(sphere1_.size());
        long long links = 0;
        int fewestShared = profile.Degree;
        for (std::size_t i = 0; i < sphere1_.size(); ++i) {
            int shared = 0;
            for (const int w : graph_.Neighbours(sphere1_[i])) {
                if (InSphere(v, w, 1)) {
                    ++shared;
                    const int place = marks_[static_cast<std::size_t>(w)].Place();
                    if (place < static_cast<int>(i))
                        components_.Join(static_cast<int>(i), place);
                } else if (marks_[static_cast<std::size_t>(w)].SeenBy != v) {
                    See(v, w, 2, sphere2_);
                }
            }
            links += shared;
            fewestShared = std::min(fewestShared, shared);
        }
        const double degree = profile.Degree;
        if (profile.Degree >= 2)
            profile.Clustering = static_cast<double>(links / 2) / (degree * (degree - 1.0) / 2.0);
        if (profile.Degree > 0) {
            profile.Ring1 = components_.Count();
            profile.Shared = fewestShared / degree;
        }
    }

    // Finds the third sphere and the links among the second.
    void ExpandSecondSphere(int v, HopProfile& profile)
    {
        components_.Reset(sphere2_.size());
        long long links = 0;
        for (std::size_t i = 0; i < sphere2_.size(); ++i)
            for (const int w : graph_.Neighbours(sphere2_[i])) {
                if (InSphere(v, w, 2)) {
                    ++links;
                    const int place = marks_[static_cast<std::size_t>(w)].Place();
                    if (place < static_cast<int>(i))
                        components_.Join(static_cast<int>(i), place);
                } else if (marks_[static_cast<std::size_t>(w)].SeenBy != v) {
                    See(v, w, 3, sphere3_);
                }
            }
        if (!sphere2_.empty()) {
            profile.Ring2 = components_.Count();
            profile.Links2 = static_cast<double>(links / 2) / static_cast<double>(sphere2_.size());
        }
    }

    // Where a node was last seen, by whose search, and at how many hops:
    // together, so that looking at a node costs one read of the memory.
    // Eight bytes: a search's marks are read far more often than anything else.
    struct Mark {
        int SeenBy = -1;
        std::uint32_t PlaceAndHop = 0;  // the place in its sphere, times 8, plus the hops

        int Place() const { return static_cast<int>(PlaceAndHop >> 3); }
        std::uint32_t Hop() const { return PlaceAndHop & 7u; }
    };
    const BreadthFirstGraph& graph_;
    std::vector<Mark> marks_;
    std::vector<int> sphere1_, sphere2_, sphere3_;
    SphereComponents components_;
};

// The values of a profile that are also taken over the neighbours, in the
// order of the "mean-" and "max-" features.
constexpr std::size_t SpreadValues = 7;
using Spread = std::array<double, SpreadValues>;

Spread SpreadOf(const HopProfile& p)
{
    return {std::log1p(p.Degree), std::log1p(p.Ball2), std::log1p(p.Ball3), p.Clustering,
            static_cast<double>(p.Ring2), p.Links2, p.Shared};
}

// Which nodes (in the graph's numbering) need a profile: the judged ones and their neighbours.
std::vector<char> ProfiledNodes(const BreadthFirstGraph& graph, std::span<const int> judged)
{
    std::vector<char> needed(static_cast<std::size_t>(graph.Nodes()), 0);
    for (const int k : judged) {
        needed[static_cast<std::size_t>(k)] = 1;
        for (const int n : graph.Neighbours(k))
            needed[static_cast<std::size_t>(n)] = 1;
    }
    return needed;
}

// Each node's neighbours' mean degree (its own degree without neighbours).
std::vector<double> NeighbourMeanDegrees(const BreadthFirstGraph& graph, const std::vector<char>& needed,
                                         const WorkStop* stop)
{
    std::vector<double> means(static_cast<std::size_t>(graph.Nodes()), 0.0);
    const std::int64_t nodes = graph.Nodes();
    StopPoll poll(stop);
#pragma omp parallel for schedule(static) firstprivate(poll)
    for (std::int64_t k = 0; k < nodes; ++k) {
        if (poll.Stopped(k) || !needed[static_cast<std::size_t>(k)])
            continue;
        const auto list = graph.Neighbours(static_cast<int>(k));
        long long sum = 0;
        for (const int n : list)
            sum += static_cast<long long>(graph.Neighbours(n).size());
        means[static_cast<std::size_t>(k)] =
            list.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(list.size());
    }
    ThrowIfStopped(stop);
    return means;
}

// What the row of node k is made from: the profiles of it and its
// neighbours, and the values of theirs taken over the neighbours.
struct ProfileTables {
    std::vector<HopProfile> Profiles;
    std::vector<Spread> Spreads;
    std::vector<double> MeanDegrees;
};

HopProfileRow RowOf(const BreadthFirstGraph& graph, int k, const ProfileTables& tables)
{
    const HopProfile& p = tables.Profiles[static_cast<std::size_t>(k)];
    const Spread& own = tables.Spreads[static_cast<std::size_t>(k)];
    Spread sum{};
    Spread most = own;
    double meanDegreeSum = 0.0;
    const auto list = graph.Neighbours(k);
    for (const int n : list) {
        const Spread& theirs = tables.Spreads[static_cast<std::size_t>(n)];
        for (std::size_t i = 0; i < SpreadValues; ++i) {
            sum[i] += theirs[i];
            most[i] = std::max(most[i], theirs[i]);
        }
        meanDegreeSum += tables.MeanDegrees[static_cast<std::size_t>(n)];
    }
    const double count = static_cast<double>(list.size());
    HopProfileRow row{};
    std::size_t at = 0;
    for (const double value : {own[0], own[1], own[2], p.Clustering, static_cast<double>(p.Ring1),
                               static_cast<double>(p.Ring2), p.Links2, p.Shared})
        row[at++] = value;
    for (std::size_t i = 0; i < SpreadValues; ++i) {
        row[at++] = list.empty() ? own[i] : sum[i] / count;
        row[at++] = most[i];
    }
    const double density = list.empty() ? tables.MeanDegrees[static_cast<std::size_t>(k)] : meanDegreeSum / count;
    row[at] = std::log1p(density);
    return row;
}

// The profiles of the nodes `needed` marks, each a search of its own: they do not depend on the threads.
ProfileTables TablesOf(const BreadthFirstGraph& graph, const std::vector<char>& needed, const WorkStop* stop)
{
    ProfileTables tables;
    tables.MeanDegrees = NeighbourMeanDegrees(graph, needed, stop);
    tables.Profiles.resize(static_cast<std::size_t>(graph.Nodes()));
    tables.Spreads.resize(static_cast<std::size_t>(graph.Nodes()));
    const std::int64_t nodes = graph.Nodes();
#pragma omp parallel
    {
        ProfileSearch search(graph);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, 256)
        for (std::int64_t k = 0; k < nodes; ++k)
            if (!poll.Stopped(k) && needed[static_cast<std::size_t>(k)]) {
                const auto at = static_cast<std::size_t>(k);
                tables.Profiles[at] = search.Of(static_cast<int>(k));
                tables.Spreads[at] = SpreadOf(tables.Profiles[at]);
            }
    }
    ThrowIfStopped(stop);
    return tables;
}

// The places of `judged` sorted by their node, by counting: a node judged twice keeps its places' order.
std::vector<std::size_t> InGraphOrder(const std::vector<int>& judged, int nodes)
{
    std::vector<std::size_t> starts(static_cast<std::size_t>(nodes) + 1, 0);
    for (const int k : judged)
        ++starts[static_cast<std::size_t>(k) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::size_t> order(judged.size());
    for (std::size_t i = 0; i < judged.size(); ++i)
        order[starts[static_cast<std::size_t>(judged[i])]++] = i;
    return order;
}

}  // namespace

void VisitHopProfileRows(const DetectorInput& input, std::span<const int> ids, const HopProfileRowVisit& visit)
{
    const BreadthFirstGraph graph(input);
    std::vector<int> renamed(static_cast<std::size_t>(graph.Nodes()));
    for (int k = 0; k < graph.Nodes(); ++k)
        renamed[static_cast<std::size_t>(graph.Original(k))] = k;
    std::vector<int> judged(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        judged[i] = renamed[static_cast<std::size_t>(ids[i])];
    const ProfileTables tables = TablesOf(graph, ProfiledNodes(graph, judged), input.Stop);
    // In the graph's order, a row's neighbours' tables lie near the last row's.
    const std::vector<std::size_t> order = InGraphOrder(judged, graph.Nodes());
    const auto count = static_cast<std::int64_t>(ids.size());
    StopPoll poll(input.Stop);
#pragma omp parallel for schedule(static) firstprivate(poll)
    for (std::int64_t i = 0; i < count; ++i) {
        if (poll.Stopped(i))
            continue;
        const std::size_t at = order[static_cast<std::size_t>(i)];
        visit(at, RowOf(graph, judged[at], tables));
    }
    ThrowIfStopped(input.Stop);
}

std::vector<HopProfileRow> HopProfileRows(const DetectorInput& input, std::span<const int> ids)
{
    std::vector<HopProfileRow> rows(ids.size());
    VisitHopProfileRows(input, ids, [&](std::size_t index, const HopProfileRow& row) { rows[index] = row; });
    return rows;
}
