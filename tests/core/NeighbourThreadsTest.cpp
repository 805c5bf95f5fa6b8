#include "support/RandomPositions.h"
#include "network/LinkModel.h"
#include "network/NeighbourLists.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <random>
#include <string>
#include <vector>

// The neighbour search shares its queries among threads; its lists must not
// depend on how many there are.

namespace {

struct ThreadsCase {
    std::string Name;
    int Nodes;
    int Side;  // positions are uniform in [0, Side)
    std::uint32_t Seed;
};

std::vector<NodePosition> Uniform(const ThreadsCase& c)
{
    return UniformPositions(c.Seed, c.Nodes, c.Side);
}

// Restores the thread count the process had.
class ThreadCount {
public:
    explicit ThreadCount(int threads) : before_(omp_get_max_threads()) { omp_set_num_threads(threads); }
    ~ThreadCount() { omp_set_num_threads(before_); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;

private:
    int before_;
};

NeighbourLists SearchWith(int threads, const std::vector<NodePosition>& nodes)
{
    const ThreadCount count(threads);
    return FindNeighbourLists(nodes, 18.0);
}

class NeighbourThreadsTest : public ::testing::TestWithParam<ThreadsCase> {};

}  // namespace

TEST_P(NeighbourThreadsTest, ListsAreTheSameForAnyNumberOfThreads)
{
    const std::vector<NodePosition> nodes = Uniform(GetParam());
    const NeighbourLists one = SearchWith(1, nodes);
    ASSERT_GT(one.Links(), 0u);
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const NeighbourLists many = SearchWith(threads, nodes);
        EXPECT_EQ(many.Offsets, one.Offsets);
        EXPECT_EQ(many.Ids, one.Ids);
    }
}

// Enough nodes for many chunks of queries per thread; a pile-like dense
// square, where a few chunks cost far more than the others; a sparse field.
INSTANTIATE_TEST_SUITE_P(Networks, NeighbourThreadsTest,
                         ::testing::Values(ThreadsCase{"Uniform20000", 20000, 1460, 7},
                                           ThreadsCase{"Dense3000", 3000, 40, 11},
                                           ThreadsCase{"Sparse5000", 5000, 20000, 13}),
                         [](const ::testing::TestParamInfo<ThreadsCase>& tested) { return tested.param.Name; });

namespace {

NeighbourLists ModelSearchWith(int threads, const std::vector<NodePosition>& nodes, const LinkModel& model)
{
    const ThreadCount count(threads);
    return FindNeighbourLists(nodes, 18.0, model);
}

}  // namespace

// A model's draws come from the pair's ids alone, so no thread count changes a link.
TEST(NeighbourThreadsModels, ModelLinksAreTheSameForAnyNumberOfThreads)
{
    const std::vector<NodePosition> nodes = UniformPositions(17, 20000, 1460);
    const RangeRegion region{{{{200, 200}, {900, 250}, {700, 1100}}}, 1.6};
    for (const std::string text : {"qudg:0.6", "qudg:0.5:linear", "lognormal:6", "lognormal:3:2", "ranges:0.3", "udg+region",
                                   "ranges:0.5+region", "qudg:0.6+region", "lognormal:4+region"}) {
        SCOPED_TRACE(text);
        const std::size_t plus = text.find('+');
        LinkModel model = ParseLinkModel(text.substr(0, plus));
        if (plus != std::string::npos)
            model.RangeRegions = {region};
        model.Seed = 99;
        const NeighbourLists one = ModelSearchWith(1, nodes, model);
        ASSERT_GT(one.Links(), 0u);
        const NeighbourLists two = ModelSearchWith(2, nodes, model);
        EXPECT_EQ(two.Offsets, one.Offsets);
        EXPECT_EQ(two.Ids, one.Ids);
    }
}

// The count held to a most number of links decides alike for any thread
// count: the lists of exactly the most are made, one link fewer allowed
// refuses them.
TEST(NeighbourThreadsModels, HeldCountsDecideTheSameForAnyNumberOfThreads)
{
    const std::vector<NodePosition> nodes = UniformPositions(19, 20000, 1460);
    for (const std::string text : {"udg", "qudg:0.6", "lognormal:6", "ranges:0.3"}) {
        SCOPED_TRACE(text);
        LinkModel model = ParseLinkModel(text);
        model.Seed = 5;
        const NeighbourLists one = ModelSearchWith(1, nodes, model);
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const ThreadCount count(threads);
            const NeighbourSearch search(nodes, 18.0, model);
            const NeighbourSearch::HeldLists held = search.CountedLists(one.Links(), std::size_t{1} << 30);
            ASSERT_TRUE(held.Lists);
            EXPECT_EQ(held.Lists->Offsets, one.Offsets);
            EXPECT_EQ(held.Lists->Ids, one.Ids);
            EXPECT_FALSE(search.CountedLists(one.Links() - 1, std::size_t{1} << 30).Lists);
        }
    }
}

// A pile of 200,000 nodes at one spot has 4 · 10^10 links: a count that
// went on to the end would take minutes. Held to ten thousand, it stops
// once a node's links pass them: each thread counts the node it holds and
// no other, whatever the model.
TEST(NeighbourThreadsModels, ACountPastTheMostStopsAtTheNodesInHand)
{
    const std::vector<NodePosition> pile(200000, NodePosition{50, 50});
    for (const std::string text : {"udg", "qudg:0.7", "lognormal:6"}) {
        LinkModel model = ParseLinkModel(text);
        model.Seed = 1;
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(text + ", " + std::to_string(threads) + " threads");
            const ThreadCount count(threads);
            const NeighbourSearch search(pile, 18.0, model);
            const NeighbourSearch::HeldCount held = search.CountLinks(10000);
            EXPECT_TRUE(held.Passed);
            EXPECT_GE(held.NodesCounted, 1u);
            EXPECT_LE(held.NodesCounted, static_cast<std::size_t>(threads));
            const NeighbourSearch::HeldLists lists = search.CountedLists(10000, 80000);
            EXPECT_FALSE(lists.Lists);
            EXPECT_LE(lists.NodesCounted, static_cast<std::size_t>(threads));
        }
    }
}
