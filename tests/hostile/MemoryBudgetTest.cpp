// The memory budget: a network whose neighbour arrays would not fit is
// refused as soon as its count passes the links that fit, before anything
// is allocated per link,
// and the refused network can still be run without reading an array.
#include "HostileNetworks.h"
#include "support/RecordingDisplay.h"
#include "support/AllocationProbe.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/Errors.h"
#include "model/NetworkState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// What the budget is weighed against: a record copy and an index per link.
constexpr std::size_t BytesPerLink = sizeof(int);

TEST(MemoryBudget, PileOfThreeThousandIsRefusedNamingTheLinksThatFitBeforeAllocatingPerLink)
{
    constexpr int count = 3000;
    constexpr std::size_t links = std::size_t{count} * (count - 1);  // 8,997,000
    NetworkState network;
    network.MemoryBudget = std::size_t{1} << 20;
    RecordingDisplay display("");
    LoadNodes(network, Pile(count, {7, 7}), display);

    std::string message;
    std::size_t largest = 0;
    {
        const AllocationProbe probe;
        try {
            DiscoverNeighbours(network, display);
        } catch (const MemoryBudgetExceeded& error) {
            message = error.what();
        }
        largest = probe.Largest();
    }
    ASSERT_FALSE(message.empty()) << "the network was accepted";
    EXPECT_NE(message.find("more than " + std::to_string((std::size_t{1} << 20) / BytesPerLink) + " links"), std::string::npos)
        << message;
    EXPECT_NE(message.find("more than the memory budget of 1048576 bytes"), std::string::npos) << message;
    // Counting needs a few arrays of one entry per node; one entry per link is what must not be asked for.
    EXPECT_LT(largest, links * sizeof(int) / 16) << "largest single request: " << largest << " bytes";
    EXPECT_EQ(network.NeighbourLinks(), 0u);
    EXPECT_EQ(display.MemoLines().size(), 0u);

    // Run on the refused network: no node has an array, none is read.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(network.Nodes[i].Degree, 0) << "node " << i;
    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display);
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(RunCentres));
    for (const CentreVerdict& verdict : verdicts)
        EXPECT_EQ(verdict.Reason, VerdictReason::NoCycleSets) << "centre " << verdict.Id;
}

struct BudgetCase {
    const char* Name;
    long Slack;  // budget minus what the network needs
    bool Accepted;

    friend void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.Name; }
};

const BudgetCase BudgetCases[] = {
    {"OneByteShort", -1, false},
    {"Exact", 0, true},
    {"OneByteOver", 1, true},
};

class MemoryBudgetEdgeTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(MemoryBudgetEdgeTest, BudgetIsTheMostTheArraysMayNeed)
{
    const BudgetCase& c = GetParam();
    constexpr std::size_t links = 10 * 9;
    NetworkState network;
    network.MemoryBudget = static_cast<std::size_t>(static_cast<long>(links * BytesPerLink) + c.Slack);
    RecordingDisplay display("");
    LoadNodes(network, Pile(10, {0, 0}), display);
    if (c.Accepted) {
        DiscoverNeighbours(network, display);
        EXPECT_EQ(network.NeighbourLinks(), links);
    } else {
        EXPECT_THROW(DiscoverNeighbours(network, display), MemoryBudgetExceeded);
        EXPECT_EQ(network.NeighbourLinks(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, MemoryBudgetEdgeTest, ::testing::ValuesIn(BudgetCases),
                         [](const ::testing::TestParamInfo<BudgetCase>& tested) { return std::string(tested.param.Name); });

}  // namespace
