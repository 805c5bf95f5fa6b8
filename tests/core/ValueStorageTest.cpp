// The one-pointer values of a node record (Sequence, Text) share their
// storage code; every case here runs over each of them.
#include "support/AllocationProbe.h"
#include "model/Sequence.h"
#include "model/Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a case needs to know about one value type: two different non-empty
// values, a change made in place where the type allows one, and the value it
// holds, read without creating storage.
template <class V>
struct ValueCase;

template <>
struct ValueCase<Sequence<int>> {
    static constexpr const char* Name = "SequenceOfInt";
    static Sequence<int> Sample() { return {4, 8, 15}; }
    static Sequence<int> Other() { return {16, 23}; }
    static void Change(Sequence<int>& value)
    {
        value[0] = 42;
        value.push_back(99);
    }
    static const std::vector<int>& Held(const Sequence<int>& value) { return value.Items(); }
    // As the detection empties a sequence it has filled: its vector stays allocated.
    static constexpr bool EmptiedKeepsStorage = true;
    static Sequence<int> EmptiedInPlace()
    {
        Sequence<int> value = Sample();
        value.Items().clear();
        return value;
    }
};

template <>
struct ValueCase<Sequence<std::vector<int>>> {
    static constexpr const char* Name = "SequenceOfVectors";
    static Sequence<std::vector<int>> Sample() { return {{1, 2, 4}, {2, 3}}; }
    static Sequence<std::vector<int>> Other() { return {{9}}; }
    // Changes an inner vector too, so that a copy sharing its elements shows.
    static void Change(Sequence<std::vector<int>>& value)
    {
        value[0].push_back(7);
        value.push_back({5, 6});
    }
    static const std::vector<std::vector<int>>& Held(const Sequence<std::vector<int>>& value) { return value.Items(); }
    static constexpr bool EmptiedKeepsStorage = true;
    static Sequence<std::vector<int>> EmptiedInPlace()
    {
        Sequence<std::vector<int>> value = Sample();
        value.Items().clear();
        return value;
    }
};

template <>
struct ValueCase<Text> {
    static constexpr const char* Name = "Text";
    // Longer than any short-string buffer, so the characters themselves live on the heap.
    static Text Sample() { return "Find Cycle around the centre and back again"; }
    static Text Other() { return "open chain"; }
    // A text changes only by assignment.
    static void Change(Text& value) { value = std::string("changed"); }
    static const std::string& Held(const Text& value) { return value.Str(); }
    // A text has no access in place: assigning an empty one is how it empties.
    static constexpr bool EmptiedKeepsStorage = false;
    static Text EmptiedInPlace()
    {
        Text value = Sample();
        value = std::string();
        return value;
    }
};

template <class Work>
std::size_t LargestAllocation(Work&& work)
{
    const AllocationProbe probe;
    std::forward<Work>(work)();
    return probe.Largest();
}

struct ValueCaseNames {
    template <class V>
    static std::string GetName(int) { return ValueCase<V>::Name; }
};

template <class V>
class ValueStorage : public ::testing::Test {
protected:
    static const auto& Held(const V& value) { return ValueCase<V>::Held(value); }
    // Every empty value reads this one shared empty value; a value that reads
    // anything else still holds storage of its own.
    static const void* SharedEmpty() { return &ValueCase<V>::Held(V{}); }
    static const void* StorageOf(const V& value) { return &ValueCase<V>::Held(value); }

    // The empty values a record meets, each made where it is used: copying
    // one to keep it in a table would drop the storage it may still hold.
    struct EmptySource {
        const char* How;
        V (*Make)();
        bool HoldsStorage;
    };
    static std::vector<EmptySource> EmptySources()
    {
        return {
            {"never filled", [] { return V{}; }, false},
            {"cleared", [] {
                 V value = ValueCase<V>::Sample();
                 value.clear();
                 return value;
             }, false},
            {"emptied in place", &ValueCase<V>::EmptiedInPlace, ValueCase<V>::EmptiedKeepsStorage},
        };
    }
};

using ValueTypes = ::testing::Types<Sequence<int>, Sequence<std::vector<int>>, Text>;
TYPED_TEST_SUITE(ValueStorage, ValueTypes, ValueCaseNames);

}  // namespace

TYPED_TEST(ValueStorage, CopyConstructionGivesAnIndependentValue)
{
    using Case = ValueCase<TypeParam>;
    TypeParam original = Case::Sample();
    TypeParam copy(original);
    EXPECT_EQ(this->Held(copy), this->Held(Case::Sample()));
    EXPECT_NE(this->StorageOf(copy), this->StorageOf(original));

    Case::Change(copy);
    EXPECT_EQ(this->Held(original), this->Held(Case::Sample()));

    TypeParam second(original);
    Case::Change(original);
    EXPECT_EQ(this->Held(second), this->Held(Case::Sample()));
}

TYPED_TEST(ValueStorage, CopyAssignmentGivesAnIndependentValue)
{
    using Case = ValueCase<TypeParam>;
    TypeParam original = Case::Sample();
    TypeParam copy = Case::Other();
    copy = original;
    EXPECT_EQ(this->Held(copy), this->Held(Case::Sample()));
    EXPECT_NE(this->StorageOf(copy), this->StorageOf(original));

    Case::Change(copy);
    EXPECT_EQ(this->Held(original), this->Held(Case::Sample()));

    TypeParam second = Case::Other();
    second = original;
    Case::Change(original);
    EXPECT_EQ(this->Held(second), this->Held(Case::Sample()));
}

TYPED_TEST(ValueStorage, CopyAssignmentToItselfKeepsTheValueAndItsStorage)
{
    using Case = ValueCase<TypeParam>;
    TypeParam value = Case::Sample();
    const TypeParam& alias = value;
    const void* storage = this->StorageOf(value);

    const std::size_t largest = LargestAllocation([&] { value = alias; });
    EXPECT_EQ(largest, 0u);
    EXPECT_EQ(this->StorageOf(value), storage);
    EXPECT_EQ(this->Held(value), this->Held(Case::Sample()));

    TypeParam empty;
    const TypeParam& emptyAlias = empty;
    empty = emptyAlias;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(this->StorageOf(empty), this->SharedEmpty());
}

TYPED_TEST(ValueStorage, MoveAssignmentToItselfKeepsTheValue)
{
    using Case = ValueCase<TypeParam>;
    TypeParam value = Case::Sample();
    TypeParam& alias = value;
    const void* storage = this->StorageOf(value);

    value = std::move(alias);
    EXPECT_EQ(this->StorageOf(value), storage);
    EXPECT_EQ(this->Held(value), this->Held(Case::Sample()));
}

TYPED_TEST(ValueStorage, CopyingAnEmptyValueAllocatesNothing)
{
    using Case = ValueCase<TypeParam>;
    for (const auto& [how, make, holdsStorage] : this->EmptySources()) {
        SCOPED_TRACE(how);
        const TypeParam source = make();
        ASSERT_TRUE(source.empty());
        ASSERT_EQ(this->StorageOf(source) != this->SharedEmpty(), holdsStorage);
        TypeParam onEmpty;
        TypeParam onFilled = Case::Sample();
        std::size_t largest = 0;
        bool constructedSharesEmpty = false;
        {
            const AllocationProbe probe;
            const TypeParam constructed(source);
            onEmpty = source;
            onFilled = source;
            largest = probe.Largest();
            constructedSharesEmpty = this->StorageOf(constructed) == this->SharedEmpty();
        }
        EXPECT_EQ(largest, 0u);
        EXPECT_TRUE(constructedSharesEmpty);
        EXPECT_EQ(this->StorageOf(onEmpty), this->SharedEmpty());
        EXPECT_EQ(this->StorageOf(onFilled), this->SharedEmpty());
        EXPECT_TRUE(onFilled.empty());
    }
}

TYPED_TEST(ValueStorage, MoveConstructionHandsTheStorageOver)
{
    using Case = ValueCase<TypeParam>;
    TypeParam source = Case::Sample();
    const void* storage = this->StorageOf(source);

    std::size_t largest = 0;
    TypeParam target = [&] {
        const AllocationProbe probe;
        TypeParam moved(std::move(source));
        largest = probe.Largest();
        return moved;
    }();
    EXPECT_EQ(largest, 0u);
    EXPECT_EQ(this->StorageOf(target), storage);
    EXPECT_EQ(this->Held(target), this->Held(Case::Sample()));
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(this->StorageOf(source), this->SharedEmpty());

    // Neither side may reach the other's value any more.
    source = Case::Other();
    EXPECT_EQ(this->Held(target), this->Held(Case::Sample()));
    Case::Change(target);
    EXPECT_EQ(this->Held(source), this->Held(Case::Other()));
}

TYPED_TEST(ValueStorage, MoveAssignmentHandsTheStorageOver)
{
    using Case = ValueCase<TypeParam>;
    TypeParam source = Case::Sample();
    const void* storage = this->StorageOf(source);
    TypeParam target = Case::Other();

    const std::size_t largest = LargestAllocation([&] { target = std::move(source); });
    EXPECT_EQ(largest, 0u);
    EXPECT_EQ(this->StorageOf(target), storage);
    EXPECT_EQ(this->Held(target), this->Held(Case::Sample()));
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(this->StorageOf(source), this->SharedEmpty());

    source = Case::Other();
    EXPECT_EQ(this->Held(target), this->Held(Case::Sample()));
    Case::Change(target);
    EXPECT_EQ(this->Held(source), this->Held(Case::Other()));
}

TYPED_TEST(ValueStorage, ClearReleasesTheStorage)
{
    for (const auto& [how, make, holdsStorage] : this->EmptySources()) {
        SCOPED_TRACE(how);
        TypeParam value = make();
        ASSERT_EQ(this->StorageOf(value) != this->SharedEmpty(), holdsStorage);
        value.clear();
        EXPECT_TRUE(value.empty());
        EXPECT_EQ(this->StorageOf(value), this->SharedEmpty());
    }
    TypeParam filled = ValueCase<TypeParam>::Sample();
    filled.clear();
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(this->StorageOf(filled), this->SharedEmpty());
}
