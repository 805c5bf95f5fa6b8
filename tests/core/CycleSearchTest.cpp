#include "AdjacencyNetwork.h"
#include "ReferenceWalk.h"
#include "detect/CycleSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<Two_Hop_Set> Sets(const std::vector<std::pair<int, std::vector<int>>>& entries)
{
    std::vector<Two_Hop_Set> sets;
    for (const auto& [id, ids] : entries)
        sets.push_back({id, static_cast<int>(ids.size()), ids, false});
    return sets;
}

class CycleSearch : public testing::Test {
protected:
    AdjacencyNetwork net{1, {}};
    CentreState& centre = net.Centre(0);

    std::string Walk(const std::vector<Two_Hop_Set>& sets, int target)
    {
        return FindCycle(net.State(), 0, sets, target);
    }
};

}  // namespace

TEST_F(CycleSearch, ClosedRingFindsACycle)
{
    centre.CycleSets = Sets({{10, {1, 2}}, {11, {2, 3}}, {12, {3, 4}}, {13, {1, 4}}});
    const std::optional<int> target = SeedCycle(centre);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, 1);
    EXPECT_EQ(centre.ClosingIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(centre.CycleSets[0].OneHopIds, (std::vector<int>{2}));
    EXPECT_TRUE(centre.CycleSets[0].Visited);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(centre.CycleSets[i].Visited) << i;
    EXPECT_EQ(centre.CycleSets[3].OneHopIds, (std::vector<int>{1, 4}));  // only set 0 loses the target

    const std::vector<Two_Hop_Set> before = centre.CycleSets;
    EXPECT_EQ(Walk(centre.CycleSets, *target), "Find Cycle");
    EXPECT_EQ(centre.CycleText, "Find Cycle");
    // The walk works on its copy; the centre's sets are as the seed left them.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(centre.CycleSets[i].OneHopIds, before[i].OneHopIds);
        EXPECT_EQ(centre.CycleSets[i].Visited, before[i].Visited);
    }
}

TEST_F(CycleSearch, OpenChainFindsNone)
{
    centre.CycleSets = Sets({{10, {1, 2}}, {11, {2, 3}}, {12, {3, 4}}, {13, {4, 5}}});
    const std::optional<int> target = SeedCycle(centre);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, 2);
    EXPECT_EQ(centre.ClosingIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(centre.CycleSets[0].OneHopIds, (std::vector<int>{1}));
    EXPECT_EQ(Walk(centre.CycleSets, *target), "");
    EXPECT_EQ(centre.CycleText, "");
}

namespace {

// One set entered through `Target`; the visited sets only feed the counts.
struct NextTargetCase {
    const char* Name;
    std::vector<int> List;
    int Target;
    std::vector<std::vector<int>> VisitedLists;
    int Next;

    friend void PrintTo(const NextTargetCase& c, std::ostream* os) { *os << c.Name; }
};

class NextTarget : public testing::TestWithParam<NextTargetCase> {};

}  // namespace

// The next target is observed through the closing test: it closes the chain
// with ClosingIds {Next} and with no other of the set's ids.
TEST_P(NextTarget, IsEntryKOfTheShortenedList)
{
    const NextTargetCase& c = GetParam();
    std::vector<Two_Hop_Set> sets;
    for (const auto& ids : c.VisitedLists)
        sets.push_back({90, static_cast<int>(ids.size()), ids, true});
    sets.push_back({91, static_cast<int>(c.List.size()), c.List, false});

    std::vector<int> candidates = c.List;
    for (int id : candidates) {
        SCOPED_TRACE("closing id " + std::to_string(id));
        AdjacencyNetwork net{1, {}};
        net.Centre(0).ClosingIds = {id};
        EXPECT_EQ(FindCycle(net.State(), 0, sets, c.Target), id == c.Next ? "Find Cycle" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextTarget,
    testing::Values(
        // 5 is held by two other sets, 7 by one: k = 1, and after 2 is gone entry 1 is 7.
        NextTargetCase{"TargetBeforeTheChosenEntry", {2, 5, 7}, 2, {{5}, {5}, {7}}, 7},
        // 7 is chosen (k = 1); the shortened list 5 has length 1, so the former last entry, 7, is next.
        NextTargetCase{"ChosenEntryLastAndIsTheTarget", {5, 7}, 7, {{7}}, 7},
        // 5 is chosen (k = 0) and stands before the target: it is the next target.
        NextTargetCase{"TargetAfterTheChosenEntry", {5, 7, 9}, 9, {{5}}, 5},
        // 7 is chosen (k = 2), the last entry: the shortened list 5, 7 has length 2, so 7.
        NextTargetCase{"ChosenEntryLastTargetFirst", {2, 5, 7}, 2, {{7}}, 7},
        // All counts equal: k = 0, and the target was entry 0, so entry 0 of 5, 7 is 5.
        NextTargetCase{"TieTakesTheLowestPosition", {2, 5, 7}, 2, {}, 5},
        NextTargetCase{"TieWithTargetInTheMiddle", {2, 5, 7}, 5, {}, 2},
        NextTargetCase{"TwoEntries", {3, 8}, 3, {}, 8}),
    [](const testing::TestParamInfo<NextTargetCase>& tested) { return std::string(tested.param.Name); });

TEST_F(CycleSearch, VisitedSetIsSkippedEvenWhenItHoldsTheTarget)
{
    // Entering 20 would leave through 2; the walk must enter 21 and leave through 3.
    auto sets = Sets({{20, {1, 2}}, {21, {1, 3}}});
    sets[0].Visited = true;
    centre.ClosingIds = {3};
    EXPECT_EQ(Walk(sets, 1), "Find Cycle");

    AdjacencyNetwork other{1, {}};
    other.Centre(0).ClosingIds = {2};
    EXPECT_EQ(FindCycle(other.State(), 0, sets, 1), "");

    // Held only by a visited set: the chain ends at once.
    auto onlyVisited = Sets({{20, {1, 2}}});
    onlyVisited[0].Visited = true;
    AdjacencyNetwork third{1, {}};
    third.Centre(0).ClosingIds = {1, 2};
    EXPECT_EQ(FindCycle(third.State(), 0, onlyVisited, 1), "");
}

TEST_F(CycleSearch, TextAlreadyFoundStays)
{
    centre.CycleText = "Find Cycle";
    centre.ClosingIds = {1};
    EXPECT_EQ(Walk(Sets({{10, {4, 5}}}), 9), "Find Cycle");
    EXPECT_EQ(Walk({}, 1), "Find Cycle");
    EXPECT_EQ(centre.CycleText, "Find Cycle");
}

TEST(MostSharedNeighbour, CountsOtherSetsAndTiesGoLow)
{
    struct Case {
        const char* Name;
        std::vector<std::vector<int>> Lists;
        std::size_t Index;
        std::size_t Expected;
    };
    const std::vector<Case> cases{
        {"SingleEntry", {{4}, {4}, {4}}, 0, 0},
        {"EmptyList", {{}, {1, 2}}, 0, 0},
        {"AllCountsZero", {{1, 2, 3}, {7}}, 0, 0},
        {"AllCountsEqual", {{1, 2}, {1}, {2}}, 0, 0},
        {"StrictlyHigherWins", {{1, 2, 3}, {3}, {2, 3}}, 0, 2},
        {"FirstOfTheHighest", {{1, 2, 3}, {2, 3}, {9}}, 0, 1},
        {"IndexOtherThanZero", {{5}, {1, 5, 6}, {6}, {6}}, 1, 2},
        {"EachOccurrenceCounts", {{1, 2}, {2, 2}, {1}}, 0, 1},
        {"OwnSetNotCounted", {{2, 1, 1}, {1, 2}}, 0, 0},  // counting itself would make it 2: 2, 1: 3
        {"OnlySet", {{3, 4}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Two_Hop_Set> sets;
        for (const auto& ids : c.Lists)
            sets.push_back({0, 0, ids, false});
        EXPECT_EQ(MostSharedNeighbour(sets, c.Index), c.Expected);
    }
}

TEST(MostSharedNeighbour, VisitedSetsCount)
{
    std::vector<Two_Hop_Set> sets{{1, 2, {1, 2}, false}, {2, 1, {2}, true}};
    EXPECT_EQ(MostSharedNeighbour(sets, 0), 1u);
}

TEST_F(CycleSearch, SeedWithoutSetsChangesNothing)
{
    centre.ClosingIds = {9, 9};
    EXPECT_FALSE(SeedCycle(centre).has_value());
    EXPECT_EQ(centre.ClosingIds, (std::vector<int>{9, 9}));
    EXPECT_TRUE(centre.CycleSets.empty());
}

TEST_F(CycleSearch, SeedOfFewSetsClearsMarksAndTakesTheTargetOut)
{
    centre.CycleSets = Sets({{5, {1, 2}}, {6, {2, 3}}, {7, {3, 4}}});
    for (Two_Hop_Set& s : centre.CycleSets)
        s.Visited = true;
    const std::optional<int> target = SeedCycle(centre);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, 2);
    EXPECT_EQ(centre.ClosingIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(centre.CycleSets[0].OneHopIds, (std::vector<int>{1}));
    EXPECT_TRUE(centre.CycleSets[0].Visited);
    EXPECT_FALSE(centre.CycleSets[1].Visited);
    EXPECT_FALSE(centre.CycleSets[2].Visited);
    EXPECT_EQ(centre.CycleSets[1].OneHopIds, (std::vector<int>{2, 3}));
}

TEST_F(CycleSearch, SeedOfAnEmptyFirstListGivesNoTarget)
{
    centre.CycleSets = Sets({{5, {}}, {6, {2, 3}}});
    centre.ClosingIds = {4};
    EXPECT_FALSE(SeedCycle(centre).has_value());
    EXPECT_TRUE(centre.ClosingIds.empty());
    EXPECT_TRUE(centre.CycleSets[0].OneHopIds.empty());
}

TEST_F(CycleSearch, SeedOfASingleSet)
{
    centre.CycleSets = Sets({{5, {3, 8}}});
    const std::optional<int> target = SeedCycle(centre);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, 3);
    EXPECT_EQ(centre.ClosingIds, (std::vector<int>{3, 8}));
    EXPECT_EQ(centre.CycleSets[0].OneHopIds, (std::vector<int>{8}));
}

// Random set sequences, walked by the search and by the literal recursion:
// the two must agree on every answer.
TEST(CycleSearchAgainstRecursion, SameAnswerOnRandomSets)
{
    std::mt19937 random(20240611);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int found = 0;
    int empty = 0;
    for (int round = 0; round < 4000; ++round) {
        const int alphabet = 3 + below(8);
        const int count = 1 + below(12);
        std::vector<Two_Hop_Set> sets;
        for (int s = 0; s < count; ++s) {
            std::vector<int> ids;
            for (int id = 1; id <= alphabet; ++id)
                if (below(alphabet) < 2)
                    ids.push_back(id);
            if (ids.empty())
                ids.push_back(1 + below(alphabet));
            sets.push_back({100 + s, static_cast<int>(ids.size()), ids, below(6) == 0});
        }
        SCOPED_TRACE("round " + std::to_string(round));

        AdjacencyNetwork net{1, {}};
        CentreState& centre = net.Centre(0);
        ReferenceCentre reference;
        int target = 0;
        if (round % 2 == 0) {
            // As the run does it: seed, then walk a copy.
            centre.CycleSets = sets;
            const std::optional<int> seeded = SeedCycle(centre);
            ASSERT_TRUE(seeded.has_value());
            target = *seeded;
            sets = centre.CycleSets;
            reference.ClosingIds = centre.ClosingIds;
        } else {
            // Any state: random marks, closing ids and target.
            for (int id = 1; id <= alphabet; ++id)
                if (below(3) == 0)
                    centre.ClosingIds.push_back(id);
            reference.ClosingIds = centre.ClosingIds;
            target = 1 + below(alphabet);
        }
        const std::string expected = ReferenceFindCycle(reference, sets, target);
        const std::string actual = FindCycle(net.State(), 0, sets, target);
        ASSERT_EQ(actual, expected);
        ASSERT_EQ(centre.CycleText, reference.CycleText);
        (expected.empty() ? empty : found) += 1;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(found, 400);
    EXPECT_GT(empty, 400);
}

namespace {

// Sets k: k, k + 1 for k = 1 .. n - 1, then the last set: 1, n (a ring) or n, n + 1 (a chain).
std::vector<Two_Hop_Set> LongWalk(int n, bool ring)
{
    std::vector<Two_Hop_Set> sets;
    for (int k = 1; k < n; ++k)
        sets.push_back({1000 + k, 2, {k, k + 1}, false});
    sets.push_back({1000 + n, 2, ring ? std::vector<int>{1, n} : std::vector<int>{n, n + 1}, false});
    return sets;
}

}  // namespace

// Thousands of sets: the walk goes through all of them without exhausting the stack.
TEST(CycleSearchDepth, ThousandsOfSetsInOneChain)
{
    for (bool ring : {true, false}) {
        SCOPED_TRACE(ring ? "ring" : "chain");
        AdjacencyNetwork net{1, {}};
        CentreState& centre = net.Centre(0);
        centre.CycleSets = LongWalk(5000, ring);
        const std::optional<int> target = SeedCycle(centre);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(FindCycle(net.State(), 0, centre.CycleSets, *target), ring ? "Find Cycle" : "");
    }

    // The recursion agrees on a smaller instance of the same shape.
    for (bool ring : {true, false}) {
        AdjacencyNetwork net{1, {}};
        CentreState& centre = net.Centre(0);
        centre.CycleSets = LongWalk(60, ring);
        const int target = *SeedCycle(centre);
        ReferenceCentre reference{centre.ClosingIds, ""};
        EXPECT_EQ(FindCycle(net.State(), 0, centre.CycleSets, target), ReferenceFindCycle(reference, centre.CycleSets, target));
    }
}
