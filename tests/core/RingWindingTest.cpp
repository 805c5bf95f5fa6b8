#include "BruteCycles.h"

#include "score/RingWinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A hand-made graph: node positions, links, and the members a ring may use.
struct Rings {
    std::vector<NodePosition> Positions;
    std::vector<std::vector<int>> Lists;  // by node
    std::vector<int> Members;

    // Links listed at both ends, or at the first end alone.
    Rings(std::vector<NodePosition> positions, const std::vector<std::pair<int, int>>& links, bool oneEnd = false)
        : Positions(std::move(positions)), Lists(Positions.size())
    {
        for (const auto& [a, b] : links) {
            Lists[static_cast<std::size_t>(a)].push_back(b);
            if (!oneEnd)
                Lists[static_cast<std::size_t>(b)].push_back(a);
        }
        for (std::size_t i = 0; i < Positions.size(); ++i)
            Members.push_back(static_cast<int>(i));
    }

    Rings Only(std::vector<int> members) &&
    {
        Rings chosen = std::move(*this);
        chosen.Members = std::move(members);
        return chosen;
    }

    RingQuestion Question(NodePosition reference) const
    {
        return {Positions, Members, [this](std::size_t node) { return std::span<const int>(Lists[node]); },
                reference};
    }
};

std::vector<std::pair<int, int>> Cycle(int count)
{
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i < count; ++i)
        links.emplace_back(i, (i + 1) % count);
    return links;
}

Rings Square() { return Rings({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, Cycle(4)); }

// Six nodes round two obstacles side by side, centred on (20, 10) and (60, 10).
Rings AroundTwo() { return Rings({{0, 0}, {40, 0}, {80, 0}, {80, 20}, {40, 20}, {0, 20}}, Cycle(6)); }

// A ring whose links cross the row of a thin obstacle at x 37.5, 50, 62.5
// and whose link from (45, 20) to (55, 0) passes exactly over (50, 10).
Rings Zigzag() { return Rings({{30, 0}, {45, 20}, {55, 0}, {70, 20}, {70, 30}, {30, 30}}, Cycle(6)); }

// A ring that crosses the ray four times to the right of (50, 10), up and
// down in turn, without going round.
Rings Comb()
{
    return Rings({{60, 0}, {70, 20}, {80, 0}, {90, 20}, {100, 0}, {100, -10}, {60, -10}}, Cycle(7));
}

// Nodes near the edge of a field 100 x 60, whose centre is (50, 30), and a
// chord that cuts off a corner.
Rings FieldEdge()
{
    std::vector<std::pair<int, int>> links = Cycle(6);
    links.emplace_back(1, 5);
    return Rings({{2, 2}, {50, 1}, {98, 2}, {98, 58}, {50, 59}, {2, 58}}, links);
}

struct EnclosureCase {
    const char* Name;
    Rings Graph;
    NodePosition Reference;
    bool Encloses;
};

void PrintTo(const EnclosureCase& c, std::ostream* out) { *out << c.Name; }

std::vector<EnclosureCase> EnclosureCases()
{
    return {
        {"square_round_its_hole", Square(), {10, 10}, true},
        {"square_beside_a_point", Square(), {30, 10}, false},
        {"square_links_listed_at_one_end", Rings({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, Cycle(4), true), {10, 10}, true},
        {"square_broken_by_one_node", Square().Only({0, 1, 2}), {10, 10}, false},
        {"square_missing_one_link", Rings({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{0, 1}, {1, 2}, {2, 3}}), {10, 10}, false},
        // A pentagram winds twice: an odd count of crossings would miss it.
        {"star_winding_twice",
         Rings({{50, 90}, {88, 62}, {74, 18}, {26, 18}, {12, 62}}, {{0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 0}}),
         {50, 50},
         true},
        {"ring_round_two_obstacles_first", AroundTwo(), {20, 10}, true},
        {"ring_round_two_obstacles_second", AroundTwo(), {60, 10}, true},
        {"ring_round_two_obstacles_beyond", AroundTwo(), {90, 10}, false},
        {"zigzag_reference_right_of_a_link_through_it", Zigzag(), {50, 10}, true},
        {"zigzag_reference_left_of_that_link", Zigzag(), {49, 10}, false},
        {"comb_crossing_the_ray_and_back", Comb(), {50, 10}, false},
        // The shifted point lies just above a link along its row, and just
        // right of a link along its column.
        {"triangle_above_the_reference", Rings({{0, 0}, {10, 0}, {5, 10}}, Cycle(3)), {5, 0}, true},
        {"triangle_below_the_reference", Rings({{0, 0}, {10, 0}, {5, -10}}, Cycle(3)), {5, 0}, false},
        {"square_right_of_the_reference", Rings({{5, 0}, {15, 0}, {15, 10}, {5, 10}}, Cycle(4)), {5, 5}, true},
        {"square_left_of_the_reference", Rings({{-5, 0}, {5, 0}, {5, 10}, {-5, 10}}, Cycle(4)), {5, 5}, false},
        {"square_with_the_reference_on_its_lower_side", Rings({{0, 10}, {20, 10}, {20, 20}, {0, 20}}, Cycle(4)), {10, 10}, true},
        {"triangle_opening_right_from_a_node_on_the_reference", Rings({{5, 5}, {15, 0}, {15, 10}}, Cycle(3)), {5, 5}, true},
        {"triangle_opening_left_from_a_node_on_the_reference", Rings({{5, 5}, {-5, 0}, {-5, 10}}, Cycle(3)), {5, 5}, false},
        // Nodes on the ray's row.
        {"diamond_with_a_node_on_the_ray", Rings({{0, 10}, {10, 0}, {20, 10}, {10, 20}}, Cycle(4)), {10, 10}, true},
        {"triangle_touching_the_ray_at_a_node", Rings({{30, 10}, {40, 0}, {40, 20}}, Cycle(3)), {10, 10}, false},
        {"square_with_a_side_along_the_ray", Rings({{20, 10}, {30, 10}, {30, 20}, {20, 20}}, Cycle(4)), {10, 10}, false},
        {"ring_round_the_field_centre", FieldEdge(), {50, 30}, true},
        {"ring_round_one_corner_of_the_field", FieldEdge().Only({0, 1, 5}), {50, 30}, false},
    };
}

class RingEnclosure : public testing::TestWithParam<EnclosureCase> {};

TEST_P(RingEnclosure, DecidesWhetherSomeCycleWinds)
{
    const EnclosureCase& c = GetParam();
    EXPECT_EQ(RingEncloses(c.Graph.Question(c.Reference)), c.Encloses);
    EXPECT_EQ(ShortestEnclosingRing(c.Graph.Question(c.Reference)).empty(), !c.Encloses);
}

INSTANTIATE_TEST_SUITE_P(HandMade, RingEnclosure, testing::ValuesIn(EnclosureCases()),
                         [](const testing::TestParamInfo<EnclosureCase>& caseInfo) { return caseInfo.param.Name; });

TEST(RingWinding, NoMembersEncloseNothing)
{
    const Rings graph = Square().Only({});
    EXPECT_FALSE(RingEncloses(graph.Question({10, 10})));
    EXPECT_TRUE(ShortestEnclosingRing(graph.Question({10, 10})).empty());
}

TEST(RingWinding, CoordinatesFarApartDoNotOverflow)
{
    constexpr int Far = 2'000'000'000;
    const Rings graph({{-Far, -Far}, {Far, -Far}, {Far, Far}, {-Far, Far}}, Cycle(4));
    EXPECT_TRUE(RingEncloses(graph.Question({Far - 1, Far - 1})));
    EXPECT_FALSE(RingEncloses(graph.Question({Far, 0})));
}

// A ring of six and one of four round the same point, with a triangle
// beside it that winds around nothing: the ring of four is the shortest.
TEST(RingWinding, ShortestRingIsTheShortestThatWinds)
{
    const Rings graph({{0, 0}, {100, 0}, {100, 100}, {50, 120}, {0, 100}, {-20, 50},     // ring of six
                       {30, 30}, {70, 30}, {70, 70}, {30, 70},                            // ring of four
                       {200, 0}, {210, 0}, {205, 10}},                                   // triangle
                      {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {6, 7}, {7, 8}, {8, 9}, {9, 6},
                       {10, 11}, {11, 12}, {12, 10}, {1, 10}});
    const std::vector<int> ring = ShortestEnclosingRing(graph.Question({50, 50}));
    std::vector<int> sorted = ring;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{6, 7, 8, 9}));
}

// --- Against every simple cycle of small random graphs ------------------------

struct RandomRings {
    BruteGraph Brute;
    Rings Graph;
    NodePosition Reference;
};

// Up to nine nodes on a grid seven pixels wide, so that links meet nodes,
// run along rows and pass over the reference often.
RandomRings RandomRingsOf(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    const int count = 6 + below(4);
    std::vector<NodePosition> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back({below(7), below(7)});
    BruteGraph brute(positions);
    std::vector<std::pair<int, int>> links;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (below(100) < 45) {
                links.emplace_back(a, b);
                brute.Link(a, b);
            }
    const bool oneEnd = below(4) == 0;
    Rings graph(positions, links, oneEnd);
    if (below(3) == 0) {
        std::vector<int> members;
        for (int i = 0; i < count; ++i)
            if (below(4) != 0)
                members.push_back(i);
        std::shuffle(members.begin(), members.end(), random);
        graph = std::move(graph).Only(members);
    }
    return {std::move(brute), std::move(graph), {below(7), below(7)}};
}

bool IsRingOf(const RandomRings& rings, const std::vector<int>& ring)
{
    std::vector<int> sorted = ring;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    const std::vector<int>& members = rings.Graph.Members;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int a = ring[i];
        const int b = ring[(i + 1) % ring.size()];
        if (std::find(members.begin(), members.end(), a) == members.end() ||
            !rings.Brute.Linked[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)])
            return false;
    }
    return ring.size() >= 3;
}

TEST(RingWinding, AgreesWithEverySimpleCycleOfSmallRandomGraphs)
{
    int enclosed = 0;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        const RandomRings rings = RandomRingsOf(seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RingQuestion question = rings.Graph.Question(rings.Reference);
        const std::size_t shortest = ShortestWindingLength(rings.Brute, rings.Graph.Members, rings.Reference);
        ASSERT_EQ(RingEncloses(question), shortest > 0);
        const std::vector<int> ring = ShortestEnclosingRing(question);
        ASSERT_EQ(ring.size(), shortest);
        if (shortest > 0) {
            ++enclosed;
            ASSERT_TRUE(IsRingOf(rings, ring));
            ASSERT_NE(WindingOf(rings.Brute.Positions, ring, rings.Reference), 0);
        }
    }
    // Both answers must be well represented for the comparison to mean much.
    EXPECT_GT(enclosed, 100);
    EXPECT_LT(enclosed, 500);
}

}  // namespace
