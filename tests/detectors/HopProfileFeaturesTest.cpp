// The hop-profile features against a recomputation written apart from
// them: hop distances from a plain breadth-first search of every node,
// each feature read off its definition; then what the features may depend
// on: nothing beyond four hops.
#include "AdjacencyLists.h"
#include "DiskLists.h"
#include "detectors/HopProfileFeatures.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace {

using Lists = std::vector<std::vector<int>>;
// The distance of a node no path reaches. It is larger than any real hop count, so a test such as
// hops < cut drops unreached nodes by itself, while a test for distant nodes has to exclude it by
// name.
constexpr int Far = INT_MAX;

// Nodes leave the queue in order of distance, so the first time a node is met gives its shortest
// distance. Far doubles as the mark of a node not met yet, which also keeps a node from being
// queued twice.
std::vector<int> HopsFrom(const Lists& lists, int source)
{
    std::vector<int> hops(lists.size(), Far);
    std::deque<int> queue{source};
    hops[static_cast<std::size_t>(source)] = 0;
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        for (const int u : lists[static_cast<std::size_t>(v)])
            if (hops[static_cast<std::size_t>(u)] == Far) {
                hops[static_cast<std::size_t>(u)] = hops[static_cast<std::size_t>(v)] + 1;
                queue.push_back(u);
            }
    }
    return hops;
}

// Looks only in a's list, which is enough because these networks list every link at both ends.
bool Linked(const Lists& lists, int a, int b)
{
    const auto& list = lists[static_cast<std::size_t>(a)];
    return std::find(list.begin(), list.end(), b) != list.end();
}

// Components of the graph `members` induce, by repeated search.
int ComponentsAmong(const Lists& lists, const std::vector<int>& members)
{
    // Holds the members no search has reached yet. Each round starts from one of them and takes
    // out everything linked to it, so the rounds count the components; no members gives 0.
    std::set<int> left(members.begin(), members.end());
    int components = 0;
    while (!left.empty()) {
        ++components;
        std::vector<int> stack{*left.begin()};
        left.erase(left.begin());
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            // Erasing tests and marks in one step: it returns 1 only for a member not reached
            // before, so the search never leaves the members nor visits one twice. Members 1, 2
            // and 5 with the one link 1 - 2 give 2 components.
            for (const int u : lists[static_cast<std::size_t>(v)])
                if (left.erase(u) == 1)
                    stack.push_back(u);
        }
    }
    return components;
}

// Takes each unordered pair once, since j starts after i; the members must be distinct.
long long LinksAmong(const Lists& lists, const std::vector<int>& members)
{
    long long links = 0;
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t j = i + 1; j < members.size(); ++j)
            links += Linked(lists, members[i], members[j]) ? 1 : 0;
    return links;
}

// Plain values before any logarithm. Counts are held as doubles so that they enter the means and
// ratios without casts.
struct BruteProfile {
    double Degree, Ball2, Ball3, Clustering, Ring1, Ring2, Links2, Shared, Ring3, Links3;
};

BruteProfile BruteProfileOf(const Lists& lists, int v)
{
    const std::vector<int> hops = HopsFrom(lists, v);
    std::vector<int> sphere1, sphere2, sphere3;
    double within[5] = {0, 0, 0, 0, 0};
    for (std::size_t u = 0; u < lists.size(); ++u) {
        const int h = hops[u];
        if (h == 1)
            sphere1.push_back(static_cast<int>(u));
        if (h == 2)
            sphere2.push_back(static_cast<int>(u));
        if (h == 3)
            sphere3.push_back(static_cast<int>(u));
        // Counts are cumulative: a node two hops away adds to within[2], within[3] and within[4].
        // The node itself, at 0 hops, and unreached nodes add to none.
        for (int k = 1; k <= 4; ++k)
            within[k] += (h >= 1 && h <= k) ? 1 : 0;
    }
    const double d = static_cast<double>(sphere1.size());
    BruteProfile p{};
    p.Degree = d;
    p.Ball2 = within[2];
    p.Ball3 = within[3];
    // Links among the neighbours over the pairs they could form: 4 neighbours with 3 links give 3
    // / 6 = 0.5. Below two neighbours there is no pair to divide by, and the value is 1.
    p.Clustering = d < 2 ? 1.0 : static_cast<double>(LinksAmong(lists, sphere1)) / (d * (d - 1) / 2);
    p.Ring1 = ComponentsAmong(lists, sphere1);
    p.Ring2 = ComponentsAmong(lists, sphere2);
    p.Links2 = sphere2.empty() ? 0.0 : static_cast<double>(LinksAmong(lists, sphere2)) / static_cast<double>(sphere2.size());
    double degrees = 0;
    for (const int u : sphere1)
        degrees += static_cast<double>(lists[static_cast<std::size_t>(u)].size());
    // The third sphere counts only where the neighbours' mean degree is at most the limit; above
    // it both of its values are 0. Testing for no neighbours first avoids 0 / 0.
    const bool thirdSphere = sphere1.empty() || degrees / d <= HopProfileThirdSphereMostDensity;
    p.Ring3 = thirdSphere ? ComponentsAmong(lists, sphere3) : 0;
    p.Links3 = !thirdSphere || sphere3.empty()
                   ? 0.0
                   : static_cast<double>(LinksAmong(lists, sphere3)) / static_cast<double>(sphere3.size());
    p.Shared = 1.0;
    if (d > 0) {
        double fewest = d;
        // Finds the neighbour linked to the fewest of the other neighbours, as a share of the
        // degree. In a triangle each node has d = 2 and each neighbour shares 1, giving 0.5; a
        // node with one neighbour gets 0, and one with none keeps 1.
        for (const int u : sphere1) {
            double shared = 0;
            for (const int w : sphere1)
                shared += Linked(lists, u, w) ? 1 : 0;
            fewest = std::min(fewest, shared);
        }
        p.Shared = fewest / d;
    }
    return p;
}

HopProfileRow BruteRow(const Lists& lists, const std::vector<BruteProfile>& profiles, int v)
{
    // The nine values that get a mean and a max over the neighbours; Ring1 has neither. Their
    // order decides the slots below, and logarithms are taken before averaging, so the mean is one
    // of logs.
    const auto spread = [](const BruteProfile& p) {
        return std::vector<double>{std::log1p(p.Degree), std::log1p(p.Ball2), std::log1p(p.Ball3), p.Clustering,
                                   p.Ring2, p.Links2, p.Shared, p.Ring3, p.Links3};
    };
    const BruteProfile& p = profiles[static_cast<std::size_t>(v)];
    const auto& neighbours = lists[static_cast<std::size_t>(v)];
    HopProfileRow row{};
    const std::vector<double> own{std::log1p(p.Degree), std::log1p(p.Ball2), std::log1p(p.Ball3),
                                  p.Clustering, p.Ring1, p.Ring2, p.Links2, p.Shared};
    std::copy(own.begin(), own.end(), row.begin());
    const std::vector<double> mine = spread(p);
    // The mean- and max- pairs of the two spheres' seven values follow the
    // node's own eight; the third sphere's two pairs follow its own two.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // The max starts from the node's own value and so includes it, while the mean covers the
        // neighbours alone.
        double sum = 0, most = mine[i];
        for (const int u : neighbours) {
            const double theirs = spread(profiles[static_cast<std::size_t>(u)])[i];
            sum += theirs;
            most = std::max(most, theirs);
        }
        // Value 2 lands in slots 12 and 13, value 6 in 20 and 21, and value 7, the first of the
        // third sphere, in 25 and 26.
        const std::size_t at = i < 7 ? 8 + 2 * i : 25 + 2 * (i - 7);
        row[at] = neighbours.empty() ? mine[i] : sum / static_cast<double>(neighbours.size());
        row[at + 1] = most;
    }
    row[23] = p.Ring3;
    row[24] = p.Links3;
    const auto meanDegree = [&](int u) {
        const auto& list = lists[static_cast<std::size_t>(u)];
        double sum = 0;
        for (const int w : list)
            sum += static_cast<double>(lists[static_cast<std::size_t>(w)].size());
        return list.empty() ? 0.0 : sum / static_cast<double>(list.size());
    };
    double density = meanDegree(v);
    if (!neighbours.empty()) {
        double sum = 0;
        for (const int u : neighbours)
            sum += meanDegree(u);
        density = sum / static_cast<double>(neighbours.size());
    }
    row[HopProfileDensityFeature] = std::log1p(density);
    return row;
}

// Random links with no geometry at all: `links` pairs drawn among `nodes`.
Lists RandomGraph(std::uint32_t seed, int nodes, int links)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> node(0, nodes - 1);
    std::set<std::pair<int, int>> pairs;
    // Repeated pairs do not grow the set, so the loop ends only if that many distinct pairs exist:
    // 150 nodes have 11175, far above the 330 asked for.
    while (static_cast<int>(pairs.size()) < links) {
        const int a = node(random), b = node(random);
        // Self-links are dropped, and the smaller id goes first so that 3 - 7 and 7 - 3 count as
        // one link.
        if (a != b)
            pairs.insert({std::min(a, b), std::max(a, b)});
    }
    Lists lists(static_cast<std::size_t>(nodes));
    for (const auto& [a, b] : pairs) {
        lists[static_cast<std::size_t>(a)].push_back(b);
        lists[static_cast<std::size_t>(b)].push_back(a);
    }
    for (auto& list : lists)
        std::sort(list.begin(), list.end());
    return lists;
}

// Allows for rounding between two ways of summing: 1e-12 absolute for expected values up to 1 in
// size, relative above that, so 40 allows 4e-11.
void ExpectRowsNear(const HopProfileRow& got, const HopProfileRow& want, int node)
{
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::abs(want[i])))
            << "node " << node << ", feature " << HopProfileFeatureNames[i];
}

// Make is a function so that a network is built when its test runs, not when the cases are
// registered.
struct GraphCase {
    const char* Name;
    std::function<Lists()> Make;
};

class HopProfileBruteForce : public ::testing::TestWithParam<GraphCase> {};

TEST_P(HopProfileBruteForce, EveryFeatureOfEveryNodeIsItsDefinition)
{
    const Lists lists = GetParam().Make();
    const AdjacencyLists input(lists);
    std::vector<BruteProfile> profiles;
    // Every profile is needed before the first row, because a row reads the profiles of the node's
    // neighbours.
    for (int v = 0; v < static_cast<int>(lists.size()); ++v)
        profiles.push_back(BruteProfileOf(lists, v));
    const std::vector<int> ids = input.AllIds();
    const std::vector<HopProfileRow> rows = HopProfileRows(input.Input(), ids);
    ASSERT_EQ(rows.size(), ids.size());
    for (const int v : ids)
        ExpectRowsNear(rows[static_cast<std::size_t>(v)], BruteRow(lists, profiles, v), v);
}

TEST_P(HopProfileBruteForce, AFewIdsInAnyOrderGetTheRowsOfTheWholeNetwork)
{
    const Lists lists = GetParam().Make();
    const AdjacencyLists input(lists);
    const std::vector<HopProfileRow> all = HopProfileRows(input.Input(), input.AllIds());
    std::vector<int> some;
    // Ids run downwards in steps of 7, and the first is repeated at the end, so both the order and
    // a duplicate are tried.
    for (int v = static_cast<int>(lists.size()) - 1; v >= 0; v -= 7)
        some.push_back(v);
    some.push_back(some.front());
    const std::vector<HopProfileRow> rows = HopProfileRows(input.Input(), some);
    // Exact equality, unlike the check against the definitions: a node's row must not depend on
    // which other ids were asked for.
    for (std::size_t i = 0; i < some.size(); ++i)
        EXPECT_EQ(rows[i], all[static_cast<std::size_t>(some[i])]) << "node " << some[i];
}

TEST_P(HopProfileBruteForce, ASearchOfTwoSpheresGivesTheSameRowsWithoutTheThirdSphere)
{
    const Lists lists = GetParam().Make();
    const AdjacencyLists input(lists);
    const std::vector<HopProfileRow> three = HopProfileRows(input.Input(), input.AllIds(), HopProfileSpheres::Three);
    const std::vector<HopProfileRow> two = HopProfileRows(input.Input(), input.AllIds(), HopProfileSpheres::Two);
    for (std::size_t v = 0; v < three.size(); ++v) {
        HopProfileRow want = three[v];
        // Relies on the third sphere's features being the tail of the row; a feature added after
        // them would be expected as 0 too.
        std::fill(want.begin() + HopProfileFirstThirdSphereFeature, want.end(), 0.0);
        EXPECT_EQ(two[v], want) << "node " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SeededNetworks, HopProfileBruteForce,
    ::testing::Values(GraphCase{"Sparse", [] { return DiskLists(UniformPositions(11, 220, 200), 18.0); }},
                      GraphCase{"Dense", [] { return DiskLists(UniformPositions(12, 260, 120), 18.0); }},
                      GraphCase{"Scattered", [] { return DiskLists(UniformPositions(13, 120, 400), 18.0); }},
                      GraphCase{"RandomLinks", [] { return RandomGraph(14, 150, 330); }},
                      // lists that cross from one word of 64 numbers into the next
                      GraphCase{"Complete", [] { return CompleteLists(70); }},
                      GraphCase{"Isolated", [] { return Lists(4); }},
                      GraphCase{"Pair", [] { return Lists{{1}, {0}}; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The rows of a network without every node at least `cut` hops from `v`, renumbered.
Lists WithoutFarNodes(const Lists& lists, int v, int cut, std::vector<int>& renamed)
{
    // Numbers the kept nodes in their old order, so ascending lists stay ascending. Keeping 0, 2
    // and 3 of four nodes gives renamed = {0, -1, 1, 2}, through which the caller finds v again.
    const std::vector<int> hops = HopsFrom(lists, v);
    renamed.assign(lists.size(), -1);
    int next = 0;
    for (std::size_t u = 0; u < lists.size(); ++u)
        if (hops[u] < cut)
            renamed[u] = next++;
    Lists kept(static_cast<std::size_t>(next));
    for (std::size_t u = 0; u < lists.size(); ++u)
        if (renamed[u] >= 0)
            for (const int w : lists[u])
                if (renamed[static_cast<std::size_t>(w)] >= 0)
                    kept[static_cast<std::size_t>(renamed[u])].push_back(renamed[static_cast<std::size_t>(w)]);
    return kept;
}

TEST(HopProfileLocality, NodesMoreThanFiveHopsAwayChangeNoRow)
{
    const Lists lists = DiskLists(UniformPositions(21, 700, 300), 18.0);
    const AdjacencyLists whole(lists);
    const std::vector<HopProfileRow> rows = HopProfileRows(whole.Input(), whole.AllIds());
    for (const int v : {0, 5, 77, 300, 699}) {
        std::vector<int> renamed;
        // The cut of HopProfileHops + 2 keeps nodes up to five hops away. The fifth hop has to
        // stay: without it, nodes four hops away would lose links and their degrees would change.
        const Lists near = WithoutFarNodes(lists, v, HopProfileHops + 2, renamed);
        // Without a node removed, the comparison would set a network against itself and prove
        // nothing.
        ASSERT_LT(near.size(), lists.size()) << "node " << v << " must have nodes beyond the cut";
        const AdjacencyLists kept(near);
        const int id = renamed[static_cast<std::size_t>(v)];
        EXPECT_EQ(HopProfileRows(kept.Input(), std::vector<int>{id}).front(), rows[static_cast<std::size_t>(v)])
            << "node " << v;
    }
}

TEST(HopProfileLocality, LinksBeyondFourHopsChangeNoRow)
{
    // Far links rewired: every link whose ends are both five hops or more
    // from v is replaced by another between such nodes.
    Lists lists = DiskLists(UniformPositions(22, 600, 260), 18.0);
    const int v = 10;
    const AdjacencyLists before(lists);
    const HopProfileRow row = HopProfileRows(before.Input(), std::vector<int>{v}).front();
    const std::vector<int> hops = HopsFrom(lists, v);
    std::vector<int> far;
    // Unreached nodes are left out by name, since Far also exceeds the hop limit.
    for (std::size_t u = 0; u < lists.size(); ++u)
        if (hops[u] != Far && hops[u] > HopProfileHops)
            far.push_back(static_cast<int>(u));
    ASSERT_GT(far.size(), 20u);
    for (const int u : far) {
        auto& list = lists[static_cast<std::size_t>(u)];
        // Only links with both ends beyond four hops go; those to nearer nodes stay, so no node
        // within four hops loses a link or changes its distance.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](int w) { return hops[static_cast<std::size_t>(w)] > HopProfileHops; }),
                   list.end());
    }
    // Joins the distant nodes two by two, leaving the last alone if their number is odd. Links
    // between them were all removed first, so no link can appear twice.
    for (std::size_t i = 0; i + 1 < far.size(); i += 2) {
        lists[static_cast<std::size_t>(far[i])].push_back(far[i + 1]);
        lists[static_cast<std::size_t>(far[i + 1])].push_back(far[i]);
    }
    // A partner appended at the end may be out of place, so the lists are put back in ascending
    // order.
    for (auto& list : lists)
        std::sort(list.begin(), list.end());
    const AdjacencyLists after(lists);
    EXPECT_EQ(HopProfileRows(after.Input(), std::vector<int>{v}).front(), row);
}

}  // namespace
