/*
 * Opens networks from positions, from a file and from a stream, then holds the results against
 * each other and against a plain all-pairs search. Malformed, missing and oversized input must end
 * in an exception of the expected kind. The last tests follow an opened network further: its
 * drawing is compared with the ellipses recorded by the opening and by Judge, and range regions of
 * a scene must change which nodes are linked.
 */
#include "study/Judgement.h"
#include "study/LinksUnderModel.h"
#include "study/SceneLinks.h"
#include "study/NetworkDrawing.h"
#include "study/StudyError.h"
#include "study/StudyNetwork.h"
#include "support/NodeFileText.h"
#include "support/RandomPositions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The reference answer: tests each pair once with i < j, so edges come out sorted by first and
// then second node. Callers compare whole vectors, so the network has to list its edges in this
// same order.
std::vector<std::pair<int, int>> BruteForceEdges(const std::vector<NodePosition>& nodes, double range)
{
    std::vector<std::pair<int, int>> edges;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            // Converting to double before subtracting keeps the difference out of the coordinates'
            // own type.
            const double dx = double(nodes[i].X) - nodes[j].X;
            const double dy = double(nodes[i].Y) - nodes[j].Y;
            // Comparing squares avoids a root. The test is strict: with range 5, an offset of (3,
            // 4) gives 25 < 25, so nodes exactly at the range are not linked.
            if (dx * dx + dy * dy < range * range)
                edges.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    return edges;
}

TEST(StudyNetwork, PositionsFileAndStreamOpenTheSameNetwork)
{
    const std::vector<NodePosition> nodes = UniformPositions(7, 400, 120);
    TempDir dir;
    const std::string path = dir.Write("nodes.txt", NodeFileText(nodes));
    // The stream gets the same text as the file, so a difference between the two can only come
    // from how they are opened.
    std::istringstream stream(NodeFileText(nodes));

    const StudyNetwork fromPositions = StudyNetwork::FromPositions(nodes);
    const StudyNetwork fromFile = StudyNetwork::FromFile(path);
    const StudyNetwork fromStream = StudyNetwork::FromStream(stream, "-");
    for (const StudyNetwork* network : {&fromFile, &fromStream}) {
        EXPECT_TRUE(std::ranges::equal(network->Positions(), fromPositions.Positions()));
        EXPECT_TRUE(std::ranges::equal(network->Degrees(), fromPositions.Degrees()));
        EXPECT_EQ(network->Edges(), fromPositions.Edges());
        EXPECT_EQ(network->AverageDegreeText(), fromPositions.AverageDegreeText());
        EXPECT_EQ(network->PositionsDigest(), fromPositions.PositionsDigest());
        EXPECT_EQ(network->OpenMemoLines(), fromPositions.OpenMemoLines());
    }
    // The name is the one thing that differs by source: a file goes by its path, a stream by the
    // name passed in.
    EXPECT_EQ(fromFile.Name(), path);
    EXPECT_EQ(fromStream.Name(), "-");
}

TEST(StudyNetwork, EdgesAndNeighboursMatchBruteForce)
{
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const std::vector<NodePosition> nodes = UniformPositions(seed, 300, 90);
        const StudyNetwork network = StudyNetwork::FromPositions(nodes);
        const std::vector<std::pair<int, int>> expected = BruteForceEdges(nodes, OpenCommRange);
        EXPECT_EQ(network.Edges(), expected) << "seed " << seed;
        EXPECT_EQ(network.EdgeCount(), expected.size());
        // Each edge is entered under both of its ends, which turns the i < j list into full
        // neighbour lists.
        std::vector<std::vector<int>> lists(nodes.size());
        for (const auto& [a, b] : expected) {
            lists[static_cast<std::size_t>(a)].push_back(b);
            lists[static_cast<std::size_t>(b)].push_back(a);
        }
        for (int i = 0; i < network.Nodes(); ++i) {
            // Copied so that it can be sorted: the order of neighbours is left open here, only the
            // set and its size count.
            std::vector<int> got(network.Neighbours(i).begin(), network.Neighbours(i).end());
            std::ranges::sort(got);
            std::ranges::sort(lists[static_cast<std::size_t>(i)]);
            EXPECT_EQ(got, lists[static_cast<std::size_t>(i)]) << "node " << i;
            EXPECT_EQ(network.Degrees()[static_cast<std::size_t>(i)], static_cast<int>(got.size()));
        }
    }
}

TEST(StudyNetwork, NeighboursOfAnIdOutsideTheNetworkAreRefused)
{
    const StudyNetwork network = StudyNetwork::FromPositions({{0, 0}, {5, 5}});
    // Two nodes have the ids 0 and 1, so -1 and 2 are the nearest ids outside on either side.
    for (const int id : {-1, 2, 1 << 30})
        EXPECT_THROW(network.Neighbours(id), std::out_of_range) << id;
}

// Each front end answers a kind of fault its own way: the kind must be right.
TEST(StudyNetwork, FaultsAreToldWithTheirKind)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        FaultKind kind;
    };
    // The bad texts fail at different points: a coordinate that is no number, a count of 3
    // followed by one position, and a count of 0.
    const std::vector<Case> cases{
        {"missing file", dir.PathOf("missing.txt"), FaultKind::Unreadable},
        {"folder", dir.Path().string(), FaultKind::Unreadable},
        {"bad number", dir.Write("bad.txt", "2\n1 2\n3 x\n"), FaultKind::BadData},
        {"short file", dir.Write("short.txt", "3\n1 2\n"), FaultKind::BadData},
        {"no nodes", dir.Write("empty.txt", "0\n"), FaultKind::BadData},
    };
    for (const Case& c : cases) {
        try {
            StudyNetwork::FromFile(c.path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": opened";
        } catch (const StudyError& error) {
            EXPECT_EQ(error.Kind(), c.kind) << c.name << ": " << error.what();
            EXPECT_EQ(error.Subject(), c.path) << c.name;
        }
    }
}

TEST(StudyNetwork, ANetworkOverTheBudgetIsToldAsSuch)
{
    NetworkOptions options;
    // Fifty nodes on one point are all within range of each other, 50 * 49 / 2 = 1225 pairs, set
    // against a limit of 16.
    options.MemoryLimit = 16;
    try {
        StudyNetwork::FromPositions(std::vector<NodePosition>(50, NodePosition{3, 3}), options);
        FAIL() << "opened";
    } catch (const StudyError& error) {
        EXPECT_EQ(error.Kind(), FaultKind::OverBudget) << error.what();
    }
}

TEST(StudyNetwork, EmptyPositionsAreNoNetwork)
{
    EXPECT_THROW(StudyNetwork::FromPositions({}), StudyError);
}

}  // namespace

namespace {

// A picture drawn later from the network must be the drawing the Open and the Run made.
TEST(NetworkDrawing, IsTheDrawingOfTheOpenAndTheRun)
{
    NetworkOptions options;
    // Both the opening and Judge are told to keep their ellipses; these recordings are what the
    // later drawing is measured against.
    options.KeepDrawing = true;
    StudyNetwork network = StudyNetwork::FromPositions(UniformPositions(21, 500, 110), options);
    const Judgement judgement = Judge(network, {.KeepDrawing = true});
    std::vector<RecordedEllipse> made = network.OpenDrawing();
    // Order matters, as the comparison goes call by call: the opening's ellipses come first, the
    // judgement's marks after them.
    made.insert(made.end(), judgement.Marks.begin(), judgement.Marks.end());
    // Without marks the comparison would pass while checking nothing of the run's part.
    ASSERT_FALSE(judgement.Marks.empty());

    const std::vector<RecordedEllipse> drawn = NetworkDrawing(network, &judgement);
    ASSERT_EQ(drawn.size(), made.size());
    for (std::size_t k = 0; k < drawn.size(); ++k)
        EXPECT_TRUE(drawn[k] == made[k]) << "call " << k;
    // With no judgement given, only as many ellipses as the opening made may be drawn.
    EXPECT_EQ(NetworkDrawing(network).size(), network.OpenDrawing().size());
}

}  // namespace

// A scene's range regions reach the links through the Open: three nodes in a
// row 30 apart, the two left ones in a region of twice the range.
TEST(StudyNetwork, AScenesRangeRegionsShapeTheLinksOfItsNetwork)
{
    const std::vector<NodePosition> nodes{{10, 50}, {40, 50}, {70, 50}};
    Scene scene;
    scene.Width = 100;
    scene.Height = 100;
    // The region covers x from 0 to 50, so the nodes at 10 and 40 reach 18 * 2 = 36 and the one at
    // 70 keeps 18.
    scene.RangeRegions = {{{{{0, 0}, {50, 0}, {50, 100}, {0, 100}}}, 2.0}};
    // Nodes 0 and 1 are 30 apart and both reach 36, so they link. Node 1 also reaches node 2, but
    // node 2 reaches only 18, and no link results. Without the scene 18 < 30 leaves no links at
    // all.
    EXPECT_EQ(LinksUnderModel(nodes, 18.0, LinkModelInScene(ParseLinkModel("udg"), scene), "scene"),
              (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(LinksUnderModel(nodes, 18.0, LinkModelInScene(ParseLinkModel("udg"), std::nullopt), "scene").empty());
}
