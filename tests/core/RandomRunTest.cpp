/*
 * Loads each random network into the core, discovers its neighbours and runs the detection, then
 * gives the same positions to the reference and compares the two centre by centre. The reference
 * gets its adjacency from an all-pairs search over the positions, not from the loaded network, so
 * a wrong neighbour list can show up here as well as a wrong cycle search. Both sides take
 * RunCentres as their limit, and results are matched by index.
 */
#include "support/RandomPositions.h"
#include "support/RecordingDisplay.h"
#include "ReferenceWalk.h"
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct RandomRunCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold letters, digits
    // or underscores only.
    const char* Name;
    int Count;
    int Side;  // nodes uniform in [0, Side) squared
    unsigned Seed;
    bool RingsExpected;  // dense enough that some centres close a ring

    friend void PrintTo(const RandomRunCase& c, std::ostream* os) { *os << c.Name; }
};

class RunAgainstReference : public testing::TestWithParam<RandomRunCase> {};

}  // namespace

// Whole runs on random networks, against the straight reading: the same
// cycle sets and the same verdict for every centre.
TEST_P(RunAgainstReference, SameCycleSetsAndVerdicts)
{
    const RandomRunCase& c = GetParam();
    const std::vector<NodePosition> positions = UniformPositions(c.Seed, c.Count, c.Side);

    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, positions, display);
    DiscoverNeighbours(network, display);
    // The ellipses counted below must come from the detection alone, so the display is cleared
    // after loading and discovery.
    display.Clear();
    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, {RunCentres, true});

    const NeighbourLists lists = FindNeighbourListsAllPairs(positions, 18);
    std::vector<std::vector<int>> adjacency;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto ids = lists.Of(i);
        adjacency.emplace_back(ids.begin(), ids.end());
    }
    const std::vector<ReferenceVerdict> expected = ReferenceRun(adjacency, RunCentres);

    // The loop indexes both lists with one counter, so unequal lengths must end the test here.
    ASSERT_EQ(verdicts.size(), expected.size());
    int closed = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        SCOPED_TRACE("centre " + std::to_string(i));
        std::vector<int> ids;
        for (const Two_Hop_Set& s : verdicts[i].CycleSets)
            ids.push_back(s.NodeId);
        EXPECT_EQ(ids, expected[i].CycleSetIds);
        EXPECT_EQ(verdicts[i].Boundary, expected[i].Boundary);
        closed += verdicts[i].Boundary ? 0 : 1;
    }
    // One ellipse is due for each boundary centre: of 10 verdicts with 3 closed, 7.
    EXPECT_EQ(display.Ellipses().size(), verdicts.size() - static_cast<std::size_t>(closed));
    // Closed rings must occur, or the search is barely compared.
    if (c.RingsExpected) {
        EXPECT_GT(closed, 0);
    }
}

// Count and Side set the density together: Sparse200 has one node to 200 square units (200 * 200 /
// 200), Crowded1500 one to about 7.
INSTANTIATE_TEST_SUITE_P(Networks, RunAgainstReference,
                         testing::Values(RandomRunCase{"Sparse200", 200, 200, 31, false}, RandomRunCase{"Medium300", 300, 160, 32, true},
                                         RandomRunCase{"Dense400", 400, 120, 33, true}, RandomRunCase{"VeryDense600", 600, 90, 34, true},
                                         RandomRunCase{"Dense400Other", 400, 120, 35, true}, RandomRunCase{"Medium300Other", 300, 160, 36, true},
                                         RandomRunCase{"Small60", 60, 60, 37, true}, RandomRunCase{"Crowded1500", 1500, 100, 38, true}),
                         [](const testing::TestParamInfo<RandomRunCase>& tested) { return std::string(tested.param.Name); });
