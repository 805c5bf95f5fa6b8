#include "support/RandomPositions.h"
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
    for (const std::string text : {"qudg:0.6", "qudg:0.5:linear", "lognormal:6", "lognormal:3:2"}) {
        SCOPED_TRACE(text);
        LinkModel model = ParseLinkModel(text);
        model.Seed = 99;
        const NeighbourLists one = ModelSearchWith(1, nodes, model);
        ASSERT_GT(one.Links(), 0u);
        const NeighbourLists two = ModelSearchWith(2, nodes, model);
        EXPECT_EQ(two.Offsets, one.Offsets);
        EXPECT_EQ(two.Ids, one.Ids);
    }
}
