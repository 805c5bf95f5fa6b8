/*
 * Checks how ScoreBorders credits flagged nodes to the borders of a field, and how it counts the
 * flagged groups that no border explains. Two hand-made fields pin exact figures, one with the
 * nearest border of each judged node given and one with it read from a FieldTruth. Between them,
 * random networks are scored again by plain exhaustive search and the answers compared.
 * Throughout, positions go by node id, while the nearest borders run parallel to the judged list,
 * which may skip nodes and be in any order.
 */
#include "AdjacencyNetwork.h"
#include "BruteCycles.h"

#include "score/BorderScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Border 0 is the field's edge and the later ones are circles; a border's id equals its place in
// the list, which is what the values in `nearest` refer to.
std::vector<FieldBorder> BordersAt(const std::vector<NodePosition>& references)
{
    std::vector<FieldBorder> borders;
    for (std::size_t b = 0; b < references.size(); ++b)
        borders.push_back({static_cast<int>(b), b == 0 ? BorderKind::Edge : BorderKind::Circle, references[b]});
    return borders;
}

JudgedNode Judged(int id, bool flagged, bool inTruth, bool inTruthPlus)
{
    return {id, flagged, inTruth, inTruthPlus};
}

// The field's edge round (50, 50), a hole at (20, 20) ringed by nodes 0-3,
// and a hole at (80, 20) that only nodes of T+ outside T lie near (4-6).
// Nodes 7-8 are flagged and linked, outside T+; node 9 is flagged outside
// T+ but linked to node 0; node 11 is flagged outside T+ and reaches node 4
// only through node 10, which is not judged.
class SmallField : public testing::Test {
protected:
    // Links are what join nodes into rings and groups here; positions only decide which way a ring
    // passes round a reference point. Each link is listed from both ends, as AdjacencyNetwork
    // demands.
    AdjacencyNetwork network{12,
                             {{0, {1, 3, 9}},
                              {1, {0, 2}},
                              {2, {1, 3}},
                              {3, {0, 2}},
                              {4, {5, 6, 10}},
                              {5, {4, 6}},
                              {6, {4, 5}},
                              {7, {8}},
                              {8, {7}},
                              {9, {0}},
                              {10, {4, 11}},
                              {11, {10}}}};
    // Nodes 0-3 are the corners of a square round (20, 20), and nodes 4-6 a triangle round (80,
    // 20): at y = 20 its sides are crossed at x = 75 and x = 85.
    std::vector<NodePosition> positions{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {70, 10}, {90, 10},
                                        {80, 30}, {50, 60}, {55, 60}, {5, 5}, {70, 0}, {70, -5}};
    std::vector<FieldBorder> borders = BordersAt({{50, 50}, {20, 20}, {80, 20}});
    // `nearest` follows this list and not the node ids. Node 10 is left out, so the eleventh entry
    // of both lists belongs to node 11.
    std::vector<JudgedNode> judged{
        Judged(0, true, true, true),   Judged(1, true, true, false),  // T holds T+ whatever its flag says
        Judged(2, true, false, true),  Judged(3, true, false, true),  Judged(4, true, false, true),
        Judged(5, true, false, true),  Judged(6, true, false, true),  Judged(7, true, false, false),
        Judged(8, true, false, false), Judged(9, true, false, false), Judged(11, true, false, false),
    };
    // Read for the nodes of T+ alone: the rest name no border.
    std::vector<int> nearest{1, 1, 1, 1, 2, 2, 2, -1, 99, -1, -1};
};

TEST_F(SmallField, CountsEachBorderAndTheFlagsNoBorderExplains)
{
    const BorderScore score = ScoreBorders(network.State(), positions, judged, borders, nearest);
    ASSERT_EQ(score.Borders.size(), 3u);

    // No judged node names border 0 as its nearest, so it has no truth to find and no ring.
    EXPECT_EQ(score.Borders[0].Truth, 0u);
    EXPECT_FALSE(score.Borders[0].Seen());
    EXPECT_FALSE(score.Borders[0].Enclosed);

    // Only nodes 0 and 1 are in T, and both are flagged: 2 of 2. The ring needs nodes 2 and 3 as
    // well, which are in T+ alone, so Enclosed draws on more nodes than the recall does.
    EXPECT_EQ(score.Borders[1].Truth, 2u);
    EXPECT_EQ(score.Borders[1].Found, 2u);
    EXPECT_TRUE(score.Borders[1].IsFound());
    EXPECT_TRUE(score.Borders[1].Enclosed);
    EXPECT_EQ(score.Borders[1].Border.Reference, (NodePosition{20, 20}));

    // Ringed, but the truth at this radius sees nothing of it.
    EXPECT_FALSE(score.Borders[2].Seen());
    EXPECT_FALSE(score.Borders[2].IsFound());
    EXPECT_TRUE(score.Borders[2].Enclosed);

    EXPECT_EQ(score.False.Groups, 2u);  // {7, 8} and {11}
    EXPECT_EQ(score.False.Nodes, 3u);

    // The last two figures, 2 and 3, equal the false groups and false nodes checked above.
    const BorderSummary summary = SummaryOf(score);
    EXPECT_EQ(summary, (BorderSummary{2, 1, 1, 2, false, 2, 3}));
}

// One entry in FlaggedOfTruth stands for one node of T, true when that node is flagged; Found is
// the answer expected for the border they share.
struct RecallCase {
    std::vector<bool> FlaggedOfTruth;
    bool Found;
};

class BorderRecall : public testing::TestWithParam<RecallCase> {};

// Found when at least half of T_c is flagged.
TEST_P(BorderRecall, FoundFromOneHalf)
{
    std::map<int, std::vector<int>> none;
    const auto& flags = GetParam().FlaggedOfTruth;
    // The nodes have no links and all lie at one point: recall is a matter of counting, so neither
    // should affect it.
    AdjacencyNetwork network(static_cast<int>(flags.size()), none);
    std::vector<NodePosition> positions(flags.size());
    std::vector<JudgedNode> judged;
    for (std::size_t i = 0; i < flags.size(); ++i)
        judged.push_back(Judged(static_cast<int>(i), flags[i], true, true));
    // All nodes name border 1, since border 0 would be the field's edge.
    const std::vector<int> nearest(flags.size(), 1);
    const BorderScore score = ScoreBorders(network.State(), positions, judged, BordersAt({{0, 0}, {0, 0}}), nearest);
    EXPECT_EQ(score.Borders[1].IsFound(), GetParam().Found);
    EXPECT_EQ(score.Borders[1].Recall().Of, flags.size());
}

// The half itself counts as found: 1 of 2 and 2 of 4 pass, 2 of 3 passes, while 1 of 3 and 0 of 1
// fail.
INSTANTIATE_TEST_SUITE_P(Shares, BorderRecall,
                         testing::Values(RecallCase{{true, false}, true}, RecallCase{{true, false, false}, false},
                                         RecallCase{{true, true, false}, true}, RecallCase{{false}, false},
                                         RecallCase{{true, false, true, false}, true}));

TEST_F(SmallField, RefusesANearestBorderOutOfRangeForANodeOfTruthPlus)
{
    // With three borders the valid values are 0 to 2, so 3 is the first one out of range. Entry 2
    // belongs to node 2, which is in T+, so its value is read.
    nearest[2] = 3;
    EXPECT_THROW(ScoreBorders(network.State(), positions, judged, borders, nearest), std::invalid_argument);
    // Now the list is one entry shorter than the judged list. Entry 2 is made valid again, so that
    // the length alone can cause the refusal.
    nearest.pop_back();
    nearest[2] = 1;
    EXPECT_THROW(ScoreBorders(network.State(), positions, judged, borders, nearest), std::invalid_argument);
}

// --- Against a brute force on small random networks --------------------------

struct RandomJudgement {
    // Adjacency and Positions go by node id, References by border, and Nearest by place in Judged.
    // A node that drew no link has no key in Adjacency.
    int Count = 0;
    std::map<int, std::vector<int>> Adjacency;
    std::vector<NodePosition> Positions;
    std::vector<NodePosition> References;
    std::vector<JudgedNode> Judged;
    std::vector<int> Nearest;
};

RandomJudgement RandomJudgementOf(std::uint32_t seed)
{
    // All draws come from this one generator in sequence, so the seed in a failure's trace brings
    // the case back. A draw added or moved changes everything drawn after it.
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    RandomJudgement j;
    // From 8 to 14 nodes on an 11 x 11 grid: small enough for exhaustive search, and close enough
    // together that nodes may share a position.
    j.Count = 8 + below(7);
    for (int i = 0; i < j.Count; ++i)
        j.Positions.push_back({below(11), below(11)});
    // Each pair is drawn once, with a 45 in 100 chance of a link, and entered at both ends to keep
    // the lists symmetric. Distance plays no part.
    for (int a = 0; a < j.Count; ++a)
        for (int b = a + 1; b < j.Count; ++b)
            if (below(100) < 45) {
                j.Adjacency[a].push_back(b);
                j.Adjacency[b].push_back(a);
            }
    for (auto& [node, list] : j.Adjacency)
        std::sort(list.begin(), list.end());
    // One or two borders with coordinates from 3 to 7, in the middle of the grid, so that rings
    // have room to pass round them.
    const int borderCount = 1 + below(2);
    for (int b = 0; b < borderCount; ++b)
        j.References.push_back({3 + below(5), 3 + below(5)});
    // Some judgements explain most of their flags, some leave many unexplained.
    const int plusShare = seed % 2 == 0 ? 80 : 30;
    // The shuffle parts the judged order from the id order, so a result looked up by the wrong one
    // of the two would show.
    std::vector<int> order(static_cast<std::size_t>(j.Count));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int id : order) {
        if (below(5) == 0)
            continue;  // not judged
        // Membership of T and of T+ is drawn separately, so some nodes are in T without the T+
        // flag. They still count as T+ and get a real border; only nodes in neither get -5, which
        // names none.
        const bool inTruth = below(3) == 0;
        const bool inTruthPlus = below(100) < plusShare;
        j.Judged.push_back(Judged(id, below(4) != 0, inTruth, inTruthPlus));
        j.Nearest.push_back(inTruth || inTruthPlus ? below(static_cast<std::uint32_t>(borderCount)) : -5);
    }
    return j;
}

// Flagged judged nodes joined through flagged judged nodes, by repeated
// spreading from each node.
std::vector<std::vector<char>> FlaggedReach(const RandomJudgement& j)
{
    // Nodes that are not judged keep 0 here, just as unflagged ones do, so no path leads through
    // them.
    std::vector<char> flagged(static_cast<std::size_t>(j.Count), 0);
    for (const JudgedNode& node : j.Judged)
        flagged[static_cast<std::size_t>(node.Id)] = node.Flagged ? 1 : 0;
    std::vector<std::vector<char>> reach(static_cast<std::size_t>(j.Count), std::vector<char>(flagged.size(), 0));
    // A flagged node reaches itself; the row of any other node stays empty, as nothing can spread
    // from it.
    for (std::size_t a = 0; a < flagged.size(); ++a)
        reach[a][a] = flagged[a];
    // Passes repeat until one adds nothing. Entries only turn from 0 to 1, so this must end.
    for (bool spread = true; spread;) {
        spread = false;
        for (const auto& [a, list] : j.Adjacency)
            for (int b : list)
                for (std::size_t s = 0; s < flagged.size(); ++s)
                    if (reach[s][static_cast<std::size_t>(a)] && flagged[static_cast<std::size_t>(b)] &&
                        !reach[s][static_cast<std::size_t>(b)]) {
                        reach[s][static_cast<std::size_t>(b)] = 1;
                        spread = true;
                    }
    }
    return reach;
}

// Works out each figure of the score a second time from its definition: truth and found by
// counting, enclosure by a search for a winding cycle, and false groups from the reach table.
TEST(BorderScore, AgreesWithABruteForceOnSmallRandomNetworks)
{
    std::size_t enclosed = 0;
    std::size_t falseNodes = 0;
    for (std::uint32_t seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RandomJudgement j = RandomJudgementOf(seed);
        AdjacencyNetwork network(j.Count, j.Adjacency);
        const std::vector<FieldBorder> borders = BordersAt(j.References);
        const BorderScore score = ScoreBorders(network.State(), j.Positions, j.Judged, borders, j.Nearest);
        ASSERT_EQ(score.Borders.size(), borders.size());

        BruteGraph brute(j.Positions);
        for (const auto& [a, list] : j.Adjacency)
            for (int b : list)
                brute.Link(a, b);
        for (std::size_t b = 0; b < borders.size(); ++b) {
            std::size_t truth = 0, found = 0;
            // Members are the flagged nodes of T or T+ nearest this border, the ones a ring may
            // use; the two counts above take nodes of T alone.
            std::vector<int> members;
            for (std::size_t k = 0; k < j.Judged.size(); ++k) {
                const JudgedNode& node = j.Judged[k];
                if (!(node.InTruth || node.InTruthPlus) || j.Nearest[k] != static_cast<int>(b))
                    continue;
                truth += node.InTruth ? 1 : 0;
                found += node.InTruth && node.Flagged ? 1 : 0;
                if (node.Flagged)
                    members.push_back(node.Id);
            }
            // A length above 0 means that a cycle through members alone winds round the border's
            // reference point.
            const bool winds = ShortestWindingLength(brute, members, j.References[b]) > 0;
            EXPECT_EQ(score.Borders[b].Truth, truth);
            EXPECT_EQ(score.Borders[b].Found, found);
            EXPECT_EQ(score.Borders[b].Enclosed, winds) << "border " << b;
            enclosed += winds ? 1 : 0;
        }

        const std::vector<std::vector<char>> reach = FlaggedReach(j);
        std::vector<char> explained(static_cast<std::size_t>(j.Count), 0);
        // A flagged node of T or T+ explains whatever it reaches, itself included, so one such
        // node clears its whole group.
        for (const JudgedNode& node : j.Judged)
            if (node.Flagged && (node.InTruth || node.InTruthPlus))
                for (std::size_t t = 0; t < reach.size(); ++t)
                    explained[t] = explained[t] || reach[static_cast<std::size_t>(node.Id)][t];
        std::size_t groups = 0, nodes = 0;
        for (const JudgedNode& node : j.Judged) {
            const auto id = static_cast<std::size_t>(node.Id);
            if (!node.Flagged || explained[id])
                continue;
            ++nodes;
            // A group counted once, at its lowest id.
            std::size_t lowest = id;
            // Reach runs both ways, so all members of a group see the same lowest id. In a group
            // {2, 5, 7} only node 2 finds none below itself, and the three nodes add one group.
            for (std::size_t t = 0; t < id; ++t)
                if (reach[id][t])
                    lowest = std::min(lowest, t);
            groups += lowest == id ? 1 : 0;
        }
        EXPECT_EQ(score.False.Groups, groups);
        EXPECT_EQ(score.False.Nodes, nodes);
        falseNodes += nodes;
    }
    // Both kinds of answer must turn up often for the comparison to mean much.
    EXPECT_GT(enclosed, 40u);
    EXPECT_GT(falseNodes, 40u);
}

}  // namespace

namespace {

// --- Reading each node's nearest border from the field ------------------------

// A field 100 x 100 with holes at (30, 50) and (70, 50): eight flagged
// nodes ring the first, two unflagged nodes of T lie by the second, and two
// nodes outside T+ sit among them in the judged order, one of them flagged.
class TwoHoleField : public testing::Test {
protected:
    // The field's edge is border 0 and the holes follow in their listed order, so the hole at (30,
    // 50) is border 1 and the one at (70, 50) border 2.
    FieldTruth field{100, 100, 5.0, {{30, 50, 10}, {70, 50, 10}}, 1, {}};
    // Node 0 at (43, 50) is 13 from the first centre, so 3 from its circle and 17 from the second
    // one's. Node 9 at (57, 50) is the mirror case and belongs to the second hole. Nodes 10 and 11
    // lie 9 and 10 from the nearest edge, beyond the range of 5.
    std::vector<NodePosition> positions{{43, 50}, {39, 59}, {30, 63}, {21, 59}, {17, 50}, {21, 41},
                                        {30, 37}, {39, 41}, {83, 50}, {57, 50}, {50, 90}, {50, 10}};
    // Nodes 0-7 form a single closed loop; nodes 8-11 have no list and so no neighbours.
    AdjacencyNetwork network{12,
                             {{0, {1, 7}},
                              {1, {0, 2}},
                              {2, {1, 3}},
                              {3, {2, 4}},
                              {4, {3, 5}},
                              {5, {4, 6}},
                              {6, {5, 7}},
                              {7, {0, 6}}}};
    // The order is mixed on purpose of the check: node 10 comes first, so places in this list and
    // node ids differ from the start.
    std::vector<JudgedNode> judged{Judged(10, true, false, false), Judged(8, false, true, true),
                                   Judged(0, true, true, true),    Judged(1, true, true, true),
                                   Judged(11, false, false, false), Judged(2, true, true, true),
                                   Judged(3, true, true, true),    Judged(4, true, true, true),
                                   Judged(5, true, true, true),    Judged(6, true, true, true),
                                   Judged(9, false, true, true),   Judged(7, true, true, true)};
};

TEST_F(TwoHoleField, ScoresEachHoleByItsNearestNodes)
{
    // This overload takes the field itself and has to find the borders and the nearest one of each
    // node on its own.
    const BorderScore score = ScoreBorders(network.State(), positions, judged, field);
    ASSERT_EQ(score.Borders.size(), 3u);
    EXPECT_EQ(score.Borders[1].Truth, 8u);
    EXPECT_EQ(score.Borders[1].Found, 8u);
    EXPECT_TRUE(score.Borders[1].Enclosed);
    // Nodes 8 and 9 are in T but unflagged, which gives 0 of 2 and leaves nothing to build a ring
    // from.
    EXPECT_EQ(score.Borders[2].Truth, 2u);
    EXPECT_EQ(score.Borders[2].Found, 0u);
    EXPECT_FALSE(score.Borders[2].Enclosed);
    EXPECT_EQ(score.Borders[0].Truth, 0u);
    // The final 1 and 1 match node 10, flagged outside T+ with no neighbours: one false group of
    // one node.
    EXPECT_EQ(SummaryOf(score), (BorderSummary{2, 2, 1, 1, false, 1, 1}));
}

TEST_F(TwoHoleField, DrawsOneRingForEachEnclosedBorder)
{
    // The result has one entry for each border, in border order, and an empty one where no ring
    // encloses it.
    const std::vector<std::vector<int>> rings = EnclosingRings(network.State(), positions, judged, field);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_TRUE(rings[0].empty());
    EXPECT_TRUE(rings[2].empty());
    // Sorted because the test does not fix where the ring starts or which way it runs. All eight
    // nodes must be in it: each has just two neighbours, so no shorter cycle exists.
    std::vector<int> ring = rings[1];
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(ring, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
