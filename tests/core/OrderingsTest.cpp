/*
 * Checks the comparators, sorts and list helpers that work on Pairs, Two_Hop_Set and plain id
 * lists. Fixed examples pin down the expected results first. The sorts of records then run on
 * random keys at each length in Sizes, with the position before sorting stored in another member,
 * so order among equals can be read back afterwards. The helpers for subsets, repeats and removal
 * run through tables of small cases.
 */
#include "model/Orderings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Sizes around the length up to which a plain insertion sort would be used.
const std::vector<std::size_t> Sizes{0, 1, 2, 5, 31, 32, 33, 64, 500};

// Few distinct keys, so that long runs of equal keys occur.
std::vector<int> RandomKeys(std::size_t size, unsigned seed)
{
    // The fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> key(0, 4);
    std::vector<int> keys(size);
    for (int& k : keys)
        k = key(random);
    return keys;
}

// The last member is always false, and no expectation here reads it.
Two_Hop_Set Set(int nodeId, int linkCount, std::vector<int> ids = {})
{
    return {nodeId, linkCount, std::move(ids), false};
}

}  // namespace

TEST(Orderings, ComparatorsAreStrictAndLookAtTheirKeyOnly)
{
    // The second members run the other way, 9 against 1, so a comparator that looked at OneHopId
    // would fail.
    EXPECT_TRUE(TwoHopIdLess({3, 9}, {5, 1}));
    EXPECT_FALSE(TwoHopIdLess({5, 1}, {3, 9}));
    // With equal keys neither side may come first, whatever OneHopId says. A comparator built on
    // <= would return true both ways and break the strict ordering that the standard sorts
    // require.
    EXPECT_FALSE(TwoHopIdLess({3, 1}, {3, 9}));
    EXPECT_FALSE(TwoHopIdLess({3, 9}, {3, 1}));

    EXPECT_TRUE(LinkCountGreater(Set(1, 3), Set(9, 2)));
    EXPECT_FALSE(LinkCountGreater(Set(9, 2), Set(1, 3)));
    // Equal link counts with different node ids and list lengths: neither set comes before the
    // other.
    EXPECT_FALSE(LinkCountGreater(Set(1, 2, {1, 2}), Set(9, 2, {7})));
    EXPECT_FALSE(LinkCountGreater(Set(9, 2, {7}), Set(1, 2, {1, 2})));

    EXPECT_TRUE(NodeIdLess(Set(4, 1), Set(6, 9)));
    EXPECT_FALSE(NodeIdLess(Set(6, 9), Set(4, 1)));
    EXPECT_FALSE(NodeIdLess(Set(4, 1), Set(4, 9)));
    EXPECT_FALSE(NodeIdLess(Set(4, 9), Set(4, 1)));

    // Negative keys compare as signed numbers; an unsigned comparison would put -2 above 1 and
    // reverse both results.
    EXPECT_TRUE(TwoHopIdLess({-2, 0}, {1, 0}));
    EXPECT_TRUE(LinkCountGreater(Set(0, 1), Set(0, -1)));
}

TEST(Orderings, SmallExamples)
{
    // Only TwoHopId orders the list. {5, 1} stays ahead of {5, 0} because it came first; sorting
    // on both members would swap them.
    std::vector<Pairs> pairs{{5, 1}, {3, 2}, {5, 0}, {3, 7}};
    SortPairList(pairs);
    std::vector<std::pair<int, int>> got;
    for (const Pairs& p : pairs)
        got.emplace_back(p.TwoHopId, p.OneHopId);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 2}, {3, 7}, {5, 1}, {5, 0}}));

    // The largest link count goes first, so node 9 with 3 links leads; 4 and 6 tie at 2 and keep
    // their input order.
    std::vector<Two_Hop_Set> candidates{Set(4, 2), Set(9, 3), Set(6, 2)};
    SortCandidateSets(candidates);
    EXPECT_EQ(candidates[0].NodeId, 9);
    EXPECT_EQ(candidates[1].NodeId, 4);
    EXPECT_EQ(candidates[2].NodeId, 6);

    std::vector<Two_Hop_Set> cycle{Set(9, 1), Set(4, 1), Set(6, 1)};
    SortCycleSets(cycle);
    EXPECT_EQ(cycle[0].NodeId, 4);
    EXPECT_EQ(cycle[1].NodeId, 6);
    EXPECT_EQ(cycle[2].NodeId, 9);

    // Sorting keeps both 3s; the repeat goes only in the RemoveRepeats step that follows.
    std::vector<int> ids{7, 3, 3, 5};
    SortIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{3, 3, 5, 7}));
    RemoveRepeats(ids);
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 7}));
}

// Equal keys keep their order at every length; the other member records the
// original position, so a reordering among equals shows.
TEST(Orderings, PairListSortIsStableAtEveryLength)
{
    for (std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        // The seed depends on the length, so each length gets its own keys. Above five entries,
        // five possible keys guarantee at least one tie.
        const std::vector<int> keys = RandomKeys(size, 100 + static_cast<unsigned>(size));
        std::vector<Pairs> pairs;
        for (std::size_t i = 0; i < size; ++i)
            pairs.push_back({keys[i], static_cast<int>(i)});
        SortPairList(pairs);
        // This has to stop the test on a wrong size, since the loop below indexes up to the old
        // one.
        ASSERT_EQ(pairs.size(), size);
        // Starting at 1 leaves nothing to compare for lengths 0 and 1. Checking neighbours is
        // enough, because the order carries along the list.
        for (std::size_t i = 1; i < size; ++i) {
            ASSERT_LE(pairs[i - 1].TwoHopId, pairs[i].TwoHopId);
            if (pairs[i - 1].TwoHopId == pairs[i].TwoHopId) {
                ASSERT_LT(pairs[i - 1].OneHopId, pairs[i].OneHopId) << i;
            }
        }
    }
}

TEST(Orderings, CandidateSortIsStableAtEveryLength)
{
    for (std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        const std::vector<int> keys = RandomKeys(size, 200 + static_cast<unsigned>(size));
        std::vector<Two_Hop_Set> sets;
        // The position goes into NodeId and also into the list, which ties each list to its record
        // after the sort.
        for (std::size_t i = 0; i < size; ++i)
            sets.push_back(Set(static_cast<int>(i), keys[i], {static_cast<int>(i), 1000}));
        SortCandidateSets(sets);
        ASSERT_EQ(sets.size(), size);
        for (std::size_t i = 1; i < size; ++i) {
            // Link counts descend, hence GE here where the other two sorts use LE.
            ASSERT_GE(sets[i - 1].LinkCount, sets[i].LinkCount);
            if (sets[i - 1].LinkCount == sets[i].LinkCount) {
                ASSERT_LT(sets[i - 1].NodeId, sets[i].NodeId) << i;
            }
        }
        // Whole records move, lists included.
        for (const Two_Hop_Set& s : sets)
            ASSERT_EQ(s.OneHopIds, (std::vector<int>{s.NodeId, 1000}));
    }
}

TEST(Orderings, CycleSetSortIsStableAtEveryLength)
{
    for (std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        const std::vector<int> keys = RandomKeys(size, 300 + static_cast<unsigned>(size));
        std::vector<Two_Hop_Set> sets;
        // Roles are swapped against the candidate test: NodeId is the key, while LinkCount and the
        // list hold the position.
        for (std::size_t i = 0; i < size; ++i)
            sets.push_back(Set(keys[i], static_cast<int>(i), {static_cast<int>(i)}));
        SortCycleSets(sets);
        ASSERT_EQ(sets.size(), size);
        for (std::size_t i = 1; i < size; ++i) {
            ASSERT_LE(sets[i - 1].NodeId, sets[i].NodeId);
            if (sets[i - 1].NodeId == sets[i].NodeId) {
                ASSERT_LT(sets[i - 1].LinkCount, sets[i].LinkCount) << i;
            }
        }
        for (const Two_Hop_Set& s : sets)
            ASSERT_EQ(s.OneHopIds, (std::vector<int>{s.LinkCount}));
    }
}

TEST(Orderings, IdSortKeepsEveryValue)
{
    for (std::size_t size : Sizes) {
        SCOPED_TRACE(size);
        std::vector<int> ids = RandomKeys(size, 400 + static_cast<unsigned>(size));
        // Negating every third key widens the range to -4 to 4, so negative ids are sorted too.
        for (std::size_t i = 0; i < ids.size(); i += 3)
            ids[i] = -ids[i];
        // Equal ints cannot be told apart, so std::sort gives the one correct result, and
        // comparing whole lists also catches lost or doubled values.
        std::vector<int> expected = ids;
        std::sort(expected.begin(), expected.end());
        SortIds(ids);
        EXPECT_EQ(ids, expected);
    }
}

TEST(Orderings, SubsetTest)
{
    struct Case {
        std::vector<int> Whole, Part;
        bool Expected;
    };
    // Both lists ascend in every row. Repeats count: {3, 3} is not in {1, 3}, which has a single
    // 3, but is in {1, 3, 3}. An empty part is contained in any whole, even an empty one.
    const std::vector<Case> cases{
        {{1, 3, 5, 7}, {3, 7}, true},
        {{1, 3, 5, 7}, {1, 3, 5, 7}, true},
        {{1, 3}, {3, 3}, false},
        {{1, 3, 3}, {3, 3}, true},
        {{1, 3, 3, 5}, {3, 3, 5}, true},
        {{2}, {}, true},
        {{}, {1}, false},
        {{}, {}, true},
        {{2, 4}, {1}, false},      // below the first entry of the whole
        {{2, 4}, {5}, false},      // beyond the last entry
        {{2, 4}, {3}, false},      // between two entries
        {{2, 4}, {2, 4, 6}, false},
        {{5}, {1, 5}, false},
        {{-3, 0, 8}, {-3, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Whole) + " contains " + testing::PrintToString(c.Part));
        EXPECT_EQ(ContainsAll(c.Whole, c.Part), c.Expected);
    }
}

TEST(Orderings, RemoveRepeatsKeepsTheFirstOfEachRun)
{
    // Equal values stand side by side in every row, as a sort leaves them.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases{
        {{}, {}},
        {{4}, {4}},
        {{3, 3, 5, 7}, {3, 5, 7}},
        {{1, 1, 1}, {1}},
        {{1, 2, 2, 3, 3, 3}, {1, 2, 3}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        std::vector<int> ids = input;
        RemoveRepeats(ids);
        EXPECT_EQ(ids, expected);
    }
}

TEST(Orderings, RemoveValueDeletesEveryEntryAndKeepsTheOrder)
{
    struct Case {
        std::vector<int> Input;
        int Value;
        std::vector<int> Expected;
    };
    // The input need not be sorted: {9, 1, 9, 0} without 9 gives {1, 0}, not {0, 1}. A value that
    // does not occur leaves the list as it was, and {2, 2, 2} without 2 ends up empty.
    const std::vector<Case> cases{
        {{3, 5, 3, 8}, 3, {5, 8}},
        {{3, 5, 3, 8}, 4, {3, 5, 3, 8}},
        {{}, 1, {}},
        {{2, 2, 2}, 2, {}},
        {{9, 1, 9, 0}, 9, {1, 0}},
        {{1, 2, 3}, 3, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Input) + " without " + std::to_string(c.Value));
        std::vector<int> ids = c.Input;
        RemoveValue(ids, c.Value);
        EXPECT_EQ(ids, c.Expected);
    }
}
