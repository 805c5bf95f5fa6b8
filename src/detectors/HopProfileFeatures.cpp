#include "detectors/HopProfileFeatures.h"

#include "detectors/BreadthFirstGraph.h"
#include "detectors/NeighbourWords.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// One thread's search of a node's first two spheres, or three, over the
// graph's words of 64 numbers: a word's sets (the sphere at hand, the ball,
// and the members of the sphere not yet reached by its components' search)
// count only when the word was last touched by the search of the node at hand,
// so nothing needs clearing between searches. A list is taken a word at a
// time: joined to the ball, met with a sphere, its new members found at once.
class ProfileSearch {
public:
    explicit ProfileSearch(const NeighbourWords& words)
        : words_(words),
          sets_(words.Span()),
          touched_(words.Span()),
          ball2_(words.Span()),
          stack_(words.Span() * 64)
    {
    }

    HopProfile Of(int v, HopProfileSpheres spheres)
    {
        HopProfile profile;
        touchedCount_ = 0;
        for (const NeighbourWords::Word& word : words_.Of(v)) {
            Sets& sets = Touch(v, word.Index);
            sets.Sphere = sets.Ball = sets.Unreached = word.Bits;
            profile.Degree += std::popcount(word.Bits);
        }
        Touch(v, WordOf(v)).Ball |= BitOf(v);
        SearchFirstSphere(v, profile);
        const std::size_t ball2Words = SearchSecondSphere(v, profile);
        if (spheres == HopProfileSpheres::Three)
            SearchThirdSphere(v, ball2Words, profile);
        return profile;
    }

private:
    // A word's sets in the search of one node: 32 bytes and aligned to them, so that none straddles two cache lines.
    struct alignas(32) Sets {
        int TouchedBy = -1;
        std::uint64_t Sphere = 0, Ball = 0, Unreached = 0;
    };
    static_assert(sizeof(Sets) == 32);

    static std::uint32_t WordOf(int k) { return static_cast<std::uint32_t>(k) / 64u; }
    static std::uint64_t BitOf(int k) { return std::uint64_t{1} << (static_cast<std::uint32_t>(k) % 64u); }

    Sets& Touch(int v, std::uint32_t index)
    {
        Sets& sets = sets_[index];
        if (sets.TouchedBy != v) {
            sets = Sets{v};
            touched_[touchedCount_++] = index;
        }
        return sets;
    }

    // Calls `visit` with each member of the sphere whose members are the
    // Unreached bits of the words touched_[0 .. words), component after
    // component, each member once; returns how many components.
    template <typename Visit>
    int SearchComponents(std::size_t words, Visit visit)
    {
        int components = 0;
        for (std::size_t i = 0; i < words; ++i) {
            const std::uint32_t index = touched_[i];
            while (sets_[index].Unreached != 0) {
                ++components;
                Reach(index, sets_[index].Unreached & (~sets_[index].Unreached + 1));
                while (stackTop_ > 0)
                    visit(stack_[--stackTop_]);
            }
        }
        return components;
    }

    // Takes the members `bits` of word `index` off its unreached set and onto the stack.
    void Reach(std::uint32_t index, std::uint64_t bits)
    {
        sets_[index].Unreached &= ~bits;
        for (; bits != 0; bits &= bits - 1)
            stack_[stackTop_++] = static_cast<int>(index * 64u + static_cast<std::uint32_t>(std::countr_zero(bits)));
    }

    // Takes the list of u, a member of the sphere at hand: joins it to the
    // ball and reaches its members not yet reached; returns how many of
    // them are in the sphere.
    int TakeList(int v, int u)
    {
        int inSphere = 0;
        for (const NeighbourWords::Word& word : words_.Of(u)) {
            Sets& sets = Touch(v, word.Index);
            inSphere += std::popcount(word.Bits & sets.Sphere);
            sets.Ball |= word.Bits;
            if (const std::uint64_t found = word.Bits & sets.Unreached)
                Reach(word.Index, found);
        }
        return inSphere;
    }

    // The links among the neighbours (how many, how they join, how many
    // each shares with v) and, from the same lists, the ball of two hops.
    void SearchFirstSphere(int v, HopProfile& profile)
    {
        long long links = 0;
        int fewestShared = profile.Degree;
        const int components = SearchComponents(touchedCount_, [&](int u) {
            const int shared = TakeList(v, u);
            links += shared;
            fewestShared = std::min(fewestShared, shared);
        });
        const double degree = profile.Degree;
        if (profile.Degree >= 2)
            profile.Clustering = static_cast<double>(links / 2) / (degree * (degree - 1.0) / 2.0);
        if (profile.Degree > 0) {
            profile.Ring1 = components;
            profile.Shared = fewestShared / degree;
        }
    }

    // Meets the list of u, a member of the sphere at hand, with the words
    // touched so far, the only ones that hold members: reaches its members
    // not yet reached; returns how many of them are in the sphere.
    int MeetList(int v, int u)
    {
        int inSphere = 0;
        for (const NeighbourWords::Word& word : words_.Of(u)) {
            Sets& sets = sets_[word.Index];
            if (sets.TouchedBy != v)
                continue;
            inSphere += std::popcount(word.Bits & sets.Sphere);
            if (const std::uint64_t found = word.Bits & sets.Unreached)
                Reach(word.Index, found);
        }
        return inSphere;
    }

    // The second sphere (the ball of two hops without v and its
    // neighbours), the links among it and how they join, and from its
    // lists the ball of three hops. Returns how many words the ball of
    // two hops touched, the first ones of touched_, whose bits ball2_ keeps.
    std::size_t SearchSecondSphere(int v, HopProfile& profile)
    {
        const std::size_t ballWords = touchedCount_;
        int ball2 = 0, sphere2 = 0;
        for (std::size_t i = 0; i < ballWords; ++i) {
            Sets& sets = sets_[touched_[i]];
            sets.Sphere = sets.Unreached = sets.Ball & ~sets.Sphere;
            ball2_[i] = sets.Ball;
            ball2 += std::popcount(sets.Ball);
        }
        Sets& own = sets_[WordOf(v)];
        own.Sphere = own.Unreached = own.Sphere & ~BitOf(v);
        for (std::size_t i = 0; i < ballWords; ++i)
            sphere2 += std::popcount(sets_[touched_[i]].Sphere);
        long long links = 0;
        const int components = SearchComponents(ballWords, [&](int u) { links += TakeList(v, u); });
        int ball3 = 0;
        for (std::size_t i = 0; i < touchedCount_; ++i)
            ball3 += std::popcount(sets_[touched_[i]].Ball);
        profile.Ball2 = ball2 - 1;
        profile.Ball3 = ball3 - 1;
        if (sphere2 > 0) {
            profile.Ring2 = components;
            profile.Links2 = static_cast<double>(links / 2) / static_cast<double>(sphere2);
        }
        return ballWords;
    }

    // The third sphere (the ball of three hops without that of two), the
    // links among it and how they join. Its members' lists reach the fourth
    // sphere too, but only the words already touched can hold a member.
    void SearchThirdSphere(int v, std::size_t ball2Words, HopProfile& profile)
    {
        const std::size_t ballWords = touchedCount_;
        int sphere3 = 0;
        for (std::size_t i = 0; i < ballWords; ++i) {
            Sets& sets = sets_[touched_[i]];
            sets.Sphere = sets.Unreached = sets.Ball & ~(i < ball2Words ? ball2_[i] : 0);
            sphere3 += std::popcount(sets.Sphere);
        }
        long long links = 0;
        const int components = SearchComponents(ballWords, [&](int u) { links += MeetList(v, u); });
        if (sphere3 > 0) {
            profile.Ring3 = components;
            profile.Links3 = static_cast<double>(links / 2) / static_cast<double>(sphere3);
        }
    }

    const NeighbourWords& words_;
    std::vector<Sets> sets_;
    // Room for every word and every node, so that neither grows while a search runs.
    std::vector<std::uint32_t> touched_;  // the words this search touched, in the order it touched them
    std::size_t touchedCount_ = 0;
    std::vector<std::uint64_t> ball2_;  // the ball of two hops in the words touched_ begins with
    std::vector<int> stack_;  // a sphere's members reached and not yet visited
    std::size_t stackTop_ = 0;
};

// The searches count bits at nearly every step. Debian's x86-64 code may
// not assume the popcnt instruction, so there each count would be a call
// into libgcc; a copy of the search built for it is chosen at load time
// where the processor has one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARVOLEN_ALSO_WITH_POPCNT [[gnu::target_clones("popcnt", "default"), gnu::flatten]]
#else
#define TARVOLEN_ALSO_WITH_POPCNT
#endif

TARVOLEN_ALSO_WITH_POPCNT HopProfile ProfileOf(ProfileSearch& search, int v, HopProfileSpheres spheres)
{
    return search.Of(v, spheres);
}

// The values of a profile that are also taken over the neighbours, in the
// order of the "mean-" and "max-" features: the two spheres' seven, then the third's two.
constexpr std::size_t SpreadValues = 9;
constexpr std::size_t TwoSphereSpreadValues = 7;
using Spread = std::array<double, SpreadValues>;

// ln(1 + n) of a count, looked up below a bound that holds nearly every
// ball: each profile takes three, and the lookup is the same number.
double Log1pOfCount(int n)
{
    constexpr int Looked = 4096;
    static const std::array<double, Looked> table = [] {
        std::array<double, Looked> values{};
        for (int k = 0; k < Looked; ++k)
            values[static_cast<std::size_t>(k)] = std::log1p(static_cast<double>(k));
        return values;
    }();
    return n >= 0 && n < Looked ? table[static_cast<std::size_t>(n)] : std::log1p(static_cast<double>(n));
}

Spread SpreadOf(const HopProfile& p)
{
    return {Log1pOfCount(p.Degree), Log1pOfCount(p.Ball2), Log1pOfCount(p.Ball3), p.Clustering,
            static_cast<double>(p.Ring2), p.Links2, p.Shared, static_cast<double>(p.Ring3), p.Links3};
}

// How deep the search of a node goes whose neighbours' mean degree is `meanDegree`.
HopProfileSpheres SpheresAt(HopProfileSpheres spheres, double meanDegree)
{
    return meanDegree <= HopProfileThirdSphereMostDensity ? spheres : HopProfileSpheres::Two;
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

// What the row of node k is made from: the spreads of it and its
// neighbours (a profile's values but one) and its first sphere's components.
struct ProfileTables {
    std::vector<int> Rings1;  // the one value of a profile that is not in its spread
    std::vector<Spread> Spreads;
    std::vector<double> MeanDegrees;
};

HopProfileRow RowOf(const BreadthFirstGraph& graph, int k, const ProfileTables& tables)
{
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
    const auto spread = [&](std::size_t i) {
        row[at++] = list.empty() ? own[i] : sum[i] / count;
        row[at++] = most[i];
    };
    for (const double value : {own[0], own[1], own[2], own[3], static_cast<double>(tables.Rings1[static_cast<std::size_t>(k)]),
                               own[4], own[5], own[6]})
        row[at++] = value;
    for (std::size_t i = 0; i < TwoSphereSpreadValues; ++i)
        spread(i);
    const double density = list.empty() ? tables.MeanDegrees[static_cast<std::size_t>(k)] : meanDegreeSum / count;
    row[at++] = std::log1p(density);
    row[at++] = own[7];
    row[at++] = own[8];
    spread(7);
    spread(8);
    return row;
}

// The profiles of the nodes `needed` marks, each a search of its own: they do not depend on the threads.
ProfileTables TablesOf(const BreadthFirstGraph& graph, const std::vector<char>& needed, HopProfileSpheres spheres,
                       const WorkStop* stop)
{
    // The words first: their gathering's scratch is let go before the tables are made.
    const NeighbourWords words(graph, stop);
    ProfileTables tables;
    tables.MeanDegrees = NeighbourMeanDegrees(graph, needed, stop);
    tables.Rings1.resize(static_cast<std::size_t>(graph.Nodes()));
    tables.Spreads.resize(static_cast<std::size_t>(graph.Nodes()));
    const std::int64_t nodes = graph.Nodes();
#pragma omp parallel
    {
        ProfileSearch search(words);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, 256)
        for (std::int64_t k = 0; k < nodes; ++k)
            if (!poll.Stopped(k) && needed[static_cast<std::size_t>(k)]) {
                const auto at = static_cast<std::size_t>(k);
                const HopProfile profile =
                    ProfileOf(search, static_cast<int>(k), SpheresAt(spheres, tables.MeanDegrees[at]));
                tables.Rings1[at] = profile.Ring1;
                tables.Spreads[at] = SpreadOf(profile);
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

void VisitHopProfileRows(const DetectorInput& input, std::span<const int> ids, HopProfileSpheres spheres,
                         const HopProfileRowVisit& visit)
{
    const BreadthFirstGraph graph(input);
    std::vector<int> renamed(static_cast<std::size_t>(graph.Nodes()));
    for (int k = 0; k < graph.Nodes(); ++k)
        renamed[static_cast<std::size_t>(graph.Original(k))] = k;
    std::vector<int> judged(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        judged[i] = renamed[static_cast<std::size_t>(ids[i])];
    const ProfileTables tables = TablesOf(graph, ProfiledNodes(graph, judged), spheres, input.Stop);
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

std::vector<HopProfileRow> HopProfileRows(const DetectorInput& input, std::span<const int> ids,
                                          HopProfileSpheres spheres)
{
    std::vector<HopProfileRow> rows(ids.size());
    VisitHopProfileRows(input, ids, spheres, [&](std::size_t index, const HopProfileRow& row) { rows[index] = row; });
    return rows;
}
