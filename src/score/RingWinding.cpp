#include "score/RingWinding.h"

#include "scene/WholeNumbers.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// How many times the link from a to b crosses the ray that runs right from
// the perturbed reference: +1 upward, -1 downward, 0 when it misses. The
// perturbed point lies above the reference's row by less than any whole
// step, so a node on that row counts as below it; and it lies right of the
// reference, so a link through the reference itself passes left of it.
int CrossingOf(NodePosition a, NodePosition b, NodePosition reference)
{
    const bool aBelow = a.Y <= reference.Y;
    const bool bBelow = b.Y <= reference.Y;
    if (aBelow == bBelow)
        return 0;
    const NodePosition low = aBelow ? a : b;
    const NodePosition high = aBelow ? b : a;
    // The link's x on the reference's row, less the reference's x, times the
    // link's rise (which is positive): strictly positive when it passes right.
    const Int128 rise = static_cast<std::int64_t>(high.Y) - low.Y;
    const Int128 run = static_cast<std::int64_t>(high.X) - low.X;
    const Int128 beside = (static_cast<std::int64_t>(low.X) - reference.X) * rise +
                          run * (static_cast<std::int64_t>(reference.Y) - low.Y);
    if (beside <= 0)
        return 0;
    return aBelow ? 1 : -1;
}

// The members' links among themselves, by member index, each with its
// crossing count in its direction. A link listed at either end, or at both,
// is there in both directions; a link listed twice is there twice, which
// changes no winding.
struct MemberGraph {
    std::vector<std::size_t> Start;  // member i's arcs: [Start[i], Start[i + 1])
    std::vector<int> To;
    std::vector<int> Crossing;

    std::size_t Size() const { return Start.size() - 1; }
};

MemberGraph MemberGraphOf(const RingQuestion& question)
{
    const std::size_t count = question.Members.size();
    std::unordered_map<int, int> indexOf;
    indexOf.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        indexOf.emplace(question.Members[i], static_cast<int>(i));

    std::vector<std::pair<int, int>> links;
    for (std::size_t i = 0; i < count; ++i)
        for (int neighbour : question.Links(static_cast<std::size_t>(question.Members[i]))) {
            const auto found = indexOf.find(neighbour);
            if (found != indexOf.end() && found->second != static_cast<int>(i))
                links.emplace_back(static_cast<int>(i), found->second);
        }

    MemberGraph graph;
    graph.Start.assign(count + 1, 0);
    for (const auto& [a, b] : links) {
        ++graph.Start[static_cast<std::size_t>(a) + 1];
        ++graph.Start[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t i = 0; i < count; ++i)
        graph.Start[i + 1] += graph.Start[i];
    graph.To.resize(graph.Start.back());
    graph.Crossing.resize(graph.Start.back());
    std::vector<std::size_t> next(graph.Start.begin(), graph.Start.end() - 1);
    const auto positionOf = [&](int member) {
        return question.Positions[static_cast<std::size_t>(question.Members[static_cast<std::size_t>(member)])];
    };
    const auto addArc = [&](int from, int to) {
        const std::size_t at = next[static_cast<std::size_t>(from)]++;
        graph.To[at] = to;
        graph.Crossing[at] = CrossingOf(positionOf(from), positionOf(to), question.Reference);
    };
    for (const auto& [a, b] : links) {
        addArc(a, b);
        addArc(b, a);
    }
    return graph;
}

inline constexpr int Unreached = -1;

// Each member reached from a root gets the crossings along its tree path as
// its potential; a cycle's winding is the sum of its crossings, so every
// cycle winds zero times exactly when every link agrees with its ends'
// potentials, and a link that disagrees closes a cycle that winds.
bool SomeCycleWinds(const MemberGraph& graph)
{
    const std::size_t count = graph.Size();
    std::vector<std::int64_t> potential(count, 0);
    std::vector<char> reached(count, 0);
    std::vector<int> queue;
    queue.reserve(count);
    for (std::size_t root = 0; root < count; ++root) {
        if (reached[root])
            continue;
        reached[root] = 1;
        queue.assign(1, static_cast<int>(root));
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const auto u = static_cast<std::size_t>(queue[head]);
            for (std::size_t arc = graph.Start[u]; arc < graph.Start[u + 1]; ++arc) {
                const auto v = static_cast<std::size_t>(graph.To[arc]);
                const std::int64_t expected = potential[u] + graph.Crossing[arc];
                if (!reached[v]) {
                    reached[v] = 1;
                    potential[v] = expected;
                    queue.push_back(static_cast<int>(v));
                } else if (potential[v] != expected) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool CrossesTheRay(const MemberGraph& graph, std::size_t member)
{
    for (std::size_t arc = graph.Start[member]; arc < graph.Start[member + 1]; ++arc)
        if (graph.Crossing[arc] != 0)
            return true;
    return false;
}

// A breadth-first tree from one root, with each member's depth, parent and
// potential.
struct RootedSearch {
    std::vector<int> Depth;
    std::vector<int> Parent;
    std::vector<std::int64_t> Potential;
    std::vector<int> Queue;
    std::vector<int> Stamp;  // marks the ancestors of one end of a closing link
    int StampValue = 0;

    explicit RootedSearch(std::size_t count)
        : Depth(count, Unreached), Parent(count, Unreached), Potential(count, 0), Stamp(count, 0)
    {
        Queue.reserve(count);
    }
};

// The simple cycle that the tree paths to u and to v and the link u-v make,
// once the part the two paths share is dropped: its crossings cancel, so the
// cycle winds as the closed walk through the root does.
std::vector<int> CycleThrough(RootedSearch& search, int u, int v)
{
    ++search.StampValue;
    std::vector<int> fromU;
    for (int at = u; at != Unreached; at = search.Parent[static_cast<std::size_t>(at)]) {
        fromU.push_back(at);
        search.Stamp[static_cast<std::size_t>(at)] = search.StampValue;
    }
    std::vector<int> fromV;
    int meeting = v;
    while (search.Stamp[static_cast<std::size_t>(meeting)] != search.StampValue) {
        fromV.push_back(meeting);
        meeting = search.Parent[static_cast<std::size_t>(meeting)];
    }
    fromU.erase(std::find(fromU.begin(), fromU.end(), meeting) + 1, fromU.end());
    std::vector<int> cycle(fromU.rbegin(), fromU.rend());  // the meeting node .. u
    cycle.insert(cycle.end(), fromV.begin(), fromV.end());  // v .. next to the meeting node
    return cycle;
}

// The shortest winding cycle that the tree from `root` finds, if it is
// shorter than `bestLength`. A shortest winding cycle through the root is
// among those it finds: summed over the cycle's links, the closed walks
// root..a, b..root of its links a-b wind as the cycle does, so one of them
// winds, and none is longer than the cycle.
void SearchFromRoot(const MemberGraph& graph, int root, RootedSearch& search, std::size_t& bestLength,
                    std::vector<int>& best)
{
    std::fill(search.Depth.begin(), search.Depth.end(), Unreached);
    search.Depth[static_cast<std::size_t>(root)] = 0;
    search.Parent[static_cast<std::size_t>(root)] = Unreached;
    search.Potential[static_cast<std::size_t>(root)] = 0;
    search.Queue.assign(1, root);
    for (std::size_t head = 0; head < search.Queue.size(); ++head) {
        const auto u = static_cast<std::size_t>(search.Queue[head]);
        // A link to a member one level up was met when that member was
        // scanned, so every walk closed from here is longer than twice this depth.
        if (bestLength <= 2 * static_cast<std::size_t>(search.Depth[u]) + 1)
            return;
        for (std::size_t arc = graph.Start[u]; arc < graph.Start[u + 1]; ++arc) {
            const auto v = static_cast<std::size_t>(graph.To[arc]);
            const std::int64_t expected = search.Potential[u] + graph.Crossing[arc];
            if (search.Depth[v] == Unreached) {
                search.Depth[v] = search.Depth[u] + 1;
                search.Parent[v] = static_cast<int>(u);
                search.Potential[v] = expected;
                search.Queue.push_back(static_cast<int>(v));
            } else if (search.Potential[v] != expected) {
                const auto length = static_cast<std::size_t>(search.Depth[u] + search.Depth[v] + 1);
                if (length < bestLength) {
                    best = CycleThrough(search, static_cast<int>(u), static_cast<int>(v));
                    bestLength = best.size();
                }
            }
        }
    }
}

}  // namespace

bool RingEncloses(const RingQuestion& question)
{
    return SomeCycleWinds(MemberGraphOf(question));
}

std::vector<int> ShortestEnclosingRing(const RingQuestion& question)
{
    const MemberGraph graph = MemberGraphOf(question);
    if (!SomeCycleWinds(graph))
        return {};
    const std::size_t count = graph.Size();
    RootedSearch search(count);
    std::size_t bestLength = SIZE_MAX;
    std::vector<int> best;
    // A cycle that winds crosses the ray, so it passes through an end of a
    // crossing link: only those need be roots.
    for (std::size_t root = 0; root < count; ++root)
        if (CrossesTheRay(graph, root))
            SearchFromRoot(graph, static_cast<int>(root), search, bestLength, best);
    std::vector<int> ring;
    ring.reserve(best.size());
    for (int member : best)
        ring.push_back(question.Members[static_cast<std::size_t>(member)]);
    return ring;
}
