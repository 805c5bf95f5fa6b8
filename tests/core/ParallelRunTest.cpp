// Centres judged on their own, shared among threads: the verdicts and every
// display call must be those of judging them one after another, whatever
// the number of threads.
#include "support/RandomPositions.h"
#include "support/RecordingDisplay.h"
#include "detect/CycleSearch.h"
#include "detect/CycleSetSelection.h"
#include "detect/RunDriver.h"
#include "detect/TwoHopPairs.h"
#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct NetworkCase {
    const char* Name;
    int Count;
    int Side;  // nodes uniform in [0, Side) squared
    unsigned Seed;

    friend void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.Name; }
};

// The sample's density (1,500 nodes in 400 x 400), four times it, a third
// of it, and a pile where every node is every other's neighbour.
const NetworkCase NetworkCases[] = {
    {"Uniform", 2000, 462, 71},
    {"Dense", 1500, 200, 72},
    {"Sparse", 1500, 700, 73},
    {"Piled", 150, 6, 74},
};

class ParallelRunTest : public testing::TestWithParam<NetworkCase> {};

void Open(NetworkState& network, const NetworkCase& c)
{
    QuietDisplay display;
    LoadNodes(network, UniformPositions(c.Seed, c.Count, c.Side), display);
    DiscoverNeighbours(network, display);
}

RunOptions EveryCentre(MarkMode marks, int threads, bool keepCycleSets)
{
    RunOptions options{INT_MAX, keepCycleSets, marks};
    options.Threads = threads;
    return options;
}

struct Judged {
    std::vector<CentreVerdict> Verdicts;
    std::vector<RecordingDisplay::Call> Calls;
};

Judged Judge(NetworkState& network, const RunOptions& options)
{
    RecordingDisplay display;
    Judged judged;
    judged.Verdicts = DetectBoundaries(network, display, options);
    judged.Calls = std::move(display.Calls);
    return judged;
}

void ExpectSameVerdicts(const std::vector<CentreVerdict>& got, const std::vector<CentreVerdict>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("centre " + std::to_string(i));
        EXPECT_EQ(got[i].Id, want[i].Id);
        EXPECT_EQ(got[i].Degree, want[i].Degree);
        EXPECT_EQ(got[i].Boundary, want[i].Boundary);
        EXPECT_EQ(got[i].Reason, want[i].Reason) << ReasonText(got[i].Reason) << " against " << ReasonText(want[i].Reason);
        ASSERT_EQ(got[i].CycleSets.size(), want[i].CycleSets.size());
        for (std::size_t k = 0; k < want[i].CycleSets.size(); ++k) {
            EXPECT_EQ(got[i].CycleSets[k].NodeId, want[i].CycleSets[k].NodeId);
            EXPECT_EQ(got[i].CycleSets[k].OneHopIds, want[i].CycleSets[k].OneHopIds);
        }
    }
}

// The centres judged one after another through the single-centre steps, the
// marks on the records: none of the Run's loops takes part. With `onItsOwn`
// each centre's marks are taken away again; otherwise they accumulate, and
// no neighbour is skipped as exhausted.
std::vector<CentreVerdict> JudgedStepByStep(NetworkState& network, bool onItsOwn, bool keepCycleSets)
{
    network.ResetRunState();
    QuietDisplay display;
    std::vector<CentreVerdict> verdicts;
    for (int i = 0; i < network.NodeCount; ++i) {
        Node_Attribute& node = network.Nodes[i];
        for (int k = 0; k < node.Degree; ++k) {
            network.Nodes[node.Neighbours[k]].Mark = i;
            node.Mark = i;
        }
        RecordTwoHopPairs(network, i, display);
        GroupPairs(network, i);
        SelectCycleSets(network, i);
        CentreState& state = network.Centre(i);
        CentreVerdict verdict{node.Id, node.Degree, {}, false, VerdictReason::NoCycleSets};
        if (keepCycleSets)
            verdict.CycleSets = state.CycleSets;
        const std::optional<int> target = SeedCycle(state);
        if (state.CycleSets.empty())
            verdict.Reason = VerdictReason::NoCycleSets;
        else if (state.CycleSets.size() < 4)
            verdict.Reason = VerdictReason::FewerThanFourCycleSets;
        else if (!target || FindCycle(network, node.Id, state.CycleSets, *target).empty())
            verdict.Reason = VerdictReason::OpenChain;
        else
            verdict.Reason = VerdictReason::ClosedRing;
        verdict.Boundary = verdict.Reason != VerdictReason::ClosedRing;
        verdicts.push_back(std::move(verdict));
        if (onItsOwn) {
            for (int k = 0; k < node.Degree; ++k)
                network.Nodes[node.Neighbours[k]].Mark = -1;
            node.Mark = -1;
        }
    }
    return verdicts;
}

}  // namespace

TEST_P(ParallelRunTest, SameVerdictsAndCallsForAnyNumberOfThreads)
{
    NetworkState network;
    Open(network, GetParam());
    const Judged one = Judge(network, EveryCentre(MarkMode::PerCentre, 1, true));
    ASSERT_EQ(one.Verdicts.size(), static_cast<std::size_t>(GetParam().Count));
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const Judged many = Judge(network, EveryCentre(MarkMode::PerCentre, threads, true));
        ExpectSameVerdicts(many.Verdicts, one.Verdicts);
        EXPECT_TRUE(many.Calls == one.Calls);
        // Judged on their own, the centres leave no mark on the records.
        for (int j = 0; j < network.NodeCount; ++j)
            ASSERT_EQ(network.Nodes[j].Mark, -1) << "node " << j;
    }
}

TEST_P(ParallelRunTest, OnTheirOwnInParallelAsStepByStep)
{
    NetworkState network;
    Open(network, GetParam());
    for (const bool keepCycleSets : {false, true}) {
        SCOPED_TRACE(keepCycleSets ? "with the cycle sets" : "without the cycle sets");
        const std::vector<CentreVerdict> reference = JudgedStepByStep(network, true, keepCycleSets);
        const Judged parallel = Judge(network, EveryCentre(MarkMode::PerCentre, 3, keepCycleSets));
        ExpectSameVerdicts(parallel.Verdicts, reference);
    }
}

// Accumulating marks are judged in order whatever the threads asked for,
// with the verdicts of the steps, which keep every centre's state and skip
// no exhausted neighbour.
TEST_P(ParallelRunTest, AccumulatingAsStepByStep)
{
    NetworkState network;
    Open(network, GetParam());
    const std::vector<CentreVerdict> reference = JudgedStepByStep(network, false, true);
    std::vector<int> marks;
    for (int j = 0; j < network.NodeCount; ++j)
        marks.push_back(network.Nodes[j].Mark);

    const Judged one = Judge(network, EveryCentre(MarkMode::Accumulate, 1, true));
    ExpectSameVerdicts(one.Verdicts, reference);
    for (int j = 0; j < network.NodeCount; ++j)
        ASSERT_EQ(network.Nodes[j].Mark, marks[static_cast<std::size_t>(j)]) << "node " << j;
    EXPECT_EQ(network.CentresHeld(), 0u);
    const Judged many = Judge(network, EveryCentre(MarkMode::Accumulate, 8, true));
    ExpectSameVerdicts(many.Verdicts, reference);
    EXPECT_TRUE(many.Calls == one.Calls);
}

INSTANTIATE_TEST_SUITE_P(Networks, ParallelRunTest, testing::ValuesIn(NetworkCases),
                         [](const testing::TestParamInfo<NetworkCase>& param) { return std::string(param.param.Name); });

namespace {

// Every call folded into one running digest and counted: a network of many
// thousand centres makes millions of pumps, too many to keep.
class DigestDisplay : public NetworkDisplay {
public:
    void SetPenColour(PenColour colour) override { Add(1, static_cast<std::int64_t>(colour)); }
    void SetBrushStyle(BrushStyle style) override { Add(2, static_cast<std::int64_t>(style)); }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override
    {
        Add(3, x1);
        Add(3, y1);
        Add(3, x2);
        Add(3, y2);
    }
    void AddListRow(const std::string&, const std::string&, const std::string&) override { Add(4, 0); }
    void AddMemoLine(const std::string& line) override
    {
        for (const char ch : line)
            Add(5, ch);
    }
    void AppendToCaption(const std::string&) override { Add(6, 0); }
    void ProcessMessages() override { Add(7, 0); }

    std::uint64_t Digest = 14695981039346656037u;
    std::uint64_t Calls = 0;

private:
    void Add(int kind, std::int64_t value)
    {
        for (const std::uint64_t part : {static_cast<std::uint64_t>(kind), static_cast<std::uint64_t>(value)}) {
            Digest ^= part;
            Digest *= 1099511628211u;
        }
        ++Calls;
    }
};

}  // namespace

// More centres than one block of the parallel run holds: the blocks follow
// one another, and their calls with them.
TEST(ParallelRun, ManyBlocksInOrder)
{
    NetworkState network;
    Open(network, NetworkCase{"Large", 40000, 2066, 75});
    DigestDisplay one;
    const std::vector<CentreVerdict> sequential = DetectBoundaries(network, one, EveryCentre(MarkMode::PerCentre, 1, false));
    DigestDisplay two;
    const std::vector<CentreVerdict> parallel = DetectBoundaries(network, two, EveryCentre(MarkMode::PerCentre, 2, false));
    ExpectSameVerdicts(parallel, sequential);
    EXPECT_EQ(two.Calls, one.Calls);
    EXPECT_EQ(two.Digest, one.Digest);
    // A run of part of the network stops where it is asked to, mid-block.
    RunOptions part = EveryCentre(MarkMode::PerCentre, 2, false);
    part.Centres = 20001;
    QuietDisplay quiet;
    const std::vector<CentreVerdict> first = DetectBoundaries(network, quiet, part);
    ExpectSameVerdicts(first, std::vector<CentreVerdict>(sequential.begin(), sequential.begin() + 20001));
}

namespace {

// The opened network's lists, changed by `change`, made the network's own.
template <class Change>
void RelistLinks(NetworkState& network, Change change)
{
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(network.NodeCount));
    for (int i = 0; i < network.NodeCount; ++i) {
        const Node_Attribute& node = network.Nodes[i];
        lists[static_cast<std::size_t>(i)].assign(node.Neighbours, node.Neighbours + node.Degree);
    }
    change(lists);
    std::vector<int> ids;
    std::vector<std::size_t> starts;
    for (const std::vector<int>& list : lists) {
        starts.push_back(ids.size());
        ids.insert(ids.end(), list.begin(), list.end());
    }
    const int* storage = network.AdoptNeighbourIds(std::move(ids));
    for (int i = 0; i < network.NodeCount; ++i) {
        network.Nodes[i].Neighbours = storage + starts[static_cast<std::size_t>(i)];
        network.Nodes[i].Degree = static_cast<int>(lists[static_cast<std::size_t>(i)].size());
    }
}

// Every third link of a node to a higher id listed twice, at both ends.
void RepeatSomeLinks(std::vector<std::vector<int>>& lists)
{
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::vector<int> list = lists[i];
        for (std::size_t k = 0; k < list.size(); k += 3) {
            const auto j = static_cast<std::size_t>(list[k]);
            if (j <= i)
                continue;
            lists[i].insert(std::lower_bound(lists[i].begin(), lists[i].end(), list[k]), list[k]);
            lists[j].insert(std::lower_bound(lists[j].begin(), lists[j].end(), static_cast<int>(i)), static_cast<int>(i));
        }
    }
}

// Every fourth node forgets its links to lower ids; the lower ends keep them.
void DropSomeBackLinks(std::vector<std::vector<int>>& lists)
{
    for (std::size_t i = 0; i < lists.size(); i += 4)
        std::erase_if(lists[i], [&](int j) { return static_cast<std::size_t>(j) < i; });
}

}  // namespace

// Hand-made networks may list a link twice or at one end only. A pair then
// counts the links at its far end, as the steps do; taking such a network
// for one whose links are each listed once at both ends would change the
// groups, and with them verdicts.
TEST(ParallelRun, RepeatedAndOneWayLinksAsStepByStep)
{
    using Change = void (*)(std::vector<std::vector<int>>&);
    const std::pair<const char*, Change> changes[] = {
        {"repeated links", RepeatSomeLinks},
        {"one-way links", DropSomeBackLinks},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        NetworkState network;
        Open(network, NetworkCase{"Uniform", 1200, 358, 76});
        RelistLinks(network, change);
        const std::vector<CentreVerdict> onItsOwn = JudgedStepByStep(network, true, true);
        for (const int threads : {1, 2})
            ExpectSameVerdicts(Judge(network, EveryCentre(MarkMode::PerCentre, threads, true)).Verdicts, onItsOwn);
        const std::vector<CentreVerdict> accumulating = JudgedStepByStep(network, false, true);
        ExpectSameVerdicts(Judge(network, EveryCentre(MarkMode::Accumulate, 1, true)).Verdicts, accumulating);
    }
}

namespace {

// Each link listed once at each of its ends, checked the slow way.
bool ListedOncePerEnd(const NetworkState& network)
{
    for (int i = 0; i < network.NodeCount; ++i) {
        const Node_Attribute& node = network.Nodes[i];
        for (int k = 0; k < node.Degree; ++k) {
            const int j = node.Neighbours[k];
            const Node_Attribute& other = network.Nodes[j];
            if (j == i || std::count(node.Neighbours, node.Neighbours + node.Degree, j) != 1 ||
                std::count(other.Neighbours, other.Neighbours + other.Degree, i) != 1)
                return false;
        }
    }
    return true;
}

}  // namespace

// The judgement skips the look-up of a pair's links at their far end only
// where the neighbour search made the arrays, which list each link once at
// both ends; arrays set any other way are counted as they are.
TEST_P(ParallelRunTest, OnlyTheNeighbourSearchsListsAreTakenAsListedOncePerEnd)
{
    NetworkState network;
    Open(network, GetParam());
    EXPECT_TRUE(network.LinksListedOncePerEnd());
    EXPECT_TRUE(ListedOncePerEnd(network));
    RelistLinks(network, [](std::vector<std::vector<int>>&) {});
    EXPECT_FALSE(network.LinksListedOncePerEnd());
    network.ReplaceNodes(nullptr, 0);
    EXPECT_FALSE(network.LinksListedOncePerEnd());
}

// Judging most of a network copies its links in cell order; a network held
// to a budget with no room for the copy is judged from its own arrays
// instead, to the same verdicts and calls.
TEST(ParallelRun, NoRoomForACopyOfTheLinks)
{
    NetworkState network;
    Open(network, NetworkCase{"Uniform", 1500, 400, 78});
    const Judged roomy = Judge(network, EveryCentre(MarkMode::PerCentre, 2, true));
    network.MemoryBudget = network.NeighbourLinks() * sizeof(int);
    const Judged tight = Judge(network, EveryCentre(MarkMode::PerCentre, 2, true));
    ExpectSameVerdicts(tight.Verdicts, roomy.Verdicts);
    EXPECT_TRUE(tight.Calls == roomy.Calls);
    ExpectSameVerdicts(tight.Verdicts, JudgedStepByStep(network, true, true));
}
