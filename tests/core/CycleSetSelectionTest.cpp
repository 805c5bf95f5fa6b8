/*
 * Puts hand-made candidate sets into centre 0, runs SelectCycleSets on it, and compares the
 * centre's CycleSets and the new order of its CandidateSets with expected values. SetRow is the
 * comparable form of a set: Build turns rows into sets on the way in, Rows turns the result back.
 * The parameterised test covers ordering, coverage and tidying. Two plain tests follow, one for a
 * centre that has no candidates and one that calls the coverage check IsCovered directly.
 */
#include "AdjacencyNetwork.h"
#include "detect/CycleSetSelection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SetRow {
    int NodeId;
    std::vector<int> OneHopIds;
    int LinkCount;
    // Compares the lists element by element, so order and repeats count: {3, 1, 3} differs from
    // {1, 3}. The tidying cases depend on this.
    friend bool operator==(const SetRow&, const SetRow&) = default;
    friend void PrintTo(const SetRow& s, std::ostream* os)
    {
        *os << s.NodeId << ":" << testing::PrintToString(s.OneHopIds) << "(" << s.LinkCount << ")";
    }
};

// LinkCount comes from the row and not from the list's length, so a case can set the two apart.
// StrictSupersetSelected gives {1, 2} a count of 3 to have it considered before {1, 2, 3}, whose
// count is 2.
std::vector<Two_Hop_Set> Build(const std::vector<SetRow>& rows)
{
    std::vector<Two_Hop_Set> sets;
    for (const SetRow& s : rows)
        sets.push_back({s.NodeId, s.LinkCount, s.OneHopIds, false});
    return sets;
}

// The Visited mark is dropped here, so a difference in it alone does not fail a test.
std::vector<SetRow> Rows(const std::vector<Two_Hop_Set>& sets)
{
    std::vector<SetRow> rows;
    for (const Two_Hop_Set& s : sets)
        rows.push_back({s.NodeId, s.OneHopIds, s.LinkCount});
    return rows;
}

struct SelectionCase {
    const char* Name;
    std::vector<SetRow> Candidates;   // in the order appended
    std::vector<SetRow> CycleSets;    // expected, ascending NodeId
    std::vector<int> CandidateOrder;   // expected NodeIds after the ordering

    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.Name; }
};

class Selection : public testing::TestWithParam<SelectionCase> {};

}  // namespace

TEST_P(Selection, MostLinksFirstThenEveryCandidateNotCovered)
{
    const SelectionCase& c = GetParam();
    AdjacencyNetwork net{1, {}};
    net.Centre(0).CandidateSets = Build(c.Candidates);
    SelectCycleSets(net.State(), 0);
    EXPECT_EQ(Rows(net.Centre(0).CycleSets), c.CycleSets);
    // Only the ids of the reordered candidates are compared; what tidying does to their lists
    // shows through the selected sets.
    std::vector<int> order;
    for (const Two_Hop_Set& s : net.Centre(0).CandidateSets)
        order.push_back(s.NodeId);
    EXPECT_EQ(order, c.CandidateOrder);
}

// In ManyCandidatesSomeCovered, 12 and 14 come first with 3 links each. 12 covers 10 and 11, and
// 14 covers 15. 13 holds 3 and 4, which no single selected set has together, so it stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    testing::Values(
        SelectionCase{"CoveredDroppedUncoveredKept",
                      {{21, {2, 3, 4}, 3}, {23, {4, 5}, 2}, {24, {1, 2, 3, 4}, 4}},
                      {{23, {4, 5}, 2}, {24, {1, 2, 3, 4}, 4}},
                      {24, 21, 23}},
        SelectionCase{"SetSelectedLaterCoversTheNext",
                      {{24, {1, 2, 3, 4}, 4}, {22, {5, 6, 7}, 3}, {23, {5, 6}, 2}},
                      {{22, {5, 6, 7}, 3}, {24, {1, 2, 3, 4}, 4}},
                      {24, 22, 23}},
        SelectionCase{"EqualListDropped", {{30, {1, 2}, 2}, {31, {1, 2}, 2}}, {{30, {1, 2}, 2}}, {30, 31}},
        // Equal link counts keep the order appended, so 41 is considered first.
        SelectionCase{"EqualLinkCountsKeepTheirOrder", {{41, {1, 2}, 2}, {40, {1, 2}, 2}}, {{41, {1, 2}, 2}}, {41, 40}},
        SelectionCase{"StrictSupersetSelected", {{30, {1, 2}, 3}, {31, {1, 2, 3}, 2}},
                      {{30, {1, 2}, 3}, {31, {1, 2, 3}, 2}}, {30, 31}},
        SelectionCase{"NeitherCoversTheOther", {{4, {1, 2}, 2}, {5, {2, 3}, 2}}, {{4, {1, 2}, 2}, {5, {2, 3}, 2}}, {4, 5}},
        SelectionCase{"SingleCandidate", {{8, {1, 3}, 2}}, {{8, {1, 3}, 2}}, {8}},
        SelectionCase{"NoCandidates", {}, {}, {}},
        // Lists are tidied before the coverage test: 51 becomes 1, 3 and is covered by 50.
        SelectionCase{"RepeatsRemovedBeforeTheTest", {{50, {1, 2, 3}, 3}, {51, {3, 3, 1}, 3}}, {{50, {1, 2, 3}, 3}}, {50, 51}},
        // The first candidate is copied before it is tidied.
        SelectionCase{"FirstCopiedBeforeTidying", {{60, {3, 1, 3}, 3}, {61, {1, 3, 4}, 2}},
                      {{60, {3, 1, 3}, 3}, {61, {1, 3, 4}, 2}}, {60, 61}},
        SelectionCase{"ManyCandidatesSomeCovered",
                      {{10, {1, 2}, 2}, {11, {2, 3}, 2}, {12, {1, 2, 3}, 3}, {13, {3, 4}, 2}, {14, {4, 5, 6}, 3}, {15, {5, 6}, 2}},
                      {{12, {1, 2, 3}, 3}, {13, {3, 4}, 2}, {14, {4, 5, 6}, 3}},
                      {12, 14, 10, 11, 13, 15}}),
    [](const testing::TestParamInfo<SelectionCase>& tested) { return std::string(tested.param.Name); });

TEST(Selection, NoCandidatesLeavesCycleSetsAsTheyWere)
{
    AdjacencyNetwork net{1, {}};
    // A set is put in beforehand because the parameterised NoCandidates case starts with empty
    // CycleSets and could not tell a cleared list from an untouched one.
    net.Centre(0).CycleSets = Build({{9, {1, 2}, 2}});
    SelectCycleSets(net.State(), 0);
    EXPECT_EQ(Rows(net.Centre(0).CycleSets), (std::vector<SetRow>{{9, {1, 2}, 2}}));
}

TEST(Selection, IsCoveredByAnyOneSet)
{
    const auto sets = Build({{1, {1, 2}, 2}, {2, {3, 4, 5}, 3}});
    const auto candidate = [](std::vector<int> ids) { return Two_Hop_Set{7, static_cast<int>(ids.size()), ids, false}; };
    EXPECT_TRUE(IsCovered(candidate({3, 5}), sets));
    EXPECT_TRUE(IsCovered(candidate({1, 2}), sets));
    EXPECT_FALSE(IsCovered(candidate({2, 3}), sets));  // spread over two sets is not covered
    EXPECT_FALSE(IsCovered(candidate({1}), {}));
    // An empty list has no id that could be missing, so any one set covers it, whereas without
    // sets even {1} is uncovered.
    EXPECT_TRUE(IsCovered(candidate({}), sets));
}
