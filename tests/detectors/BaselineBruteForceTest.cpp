// Each baseline against a recomputation of its rule written apart from it:
// neighbours from all pairs of positions, hop distances from a plain
// breadth-first search of every node, the rules read off those tables.
#include "detectors/DegreeDetector.h"
#include "detectors/HopExtremesDetector.h"
#include "detectors/TwoHopDetector.h"
#include "study/DetectorJudgement.h"
#include "study/StudyNetwork.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

// Marks an unreached node. It exceeds any real hop count, so it also works as the starting value
// when taking a minimum.
constexpr int Far = INT_MAX;

struct BruteNetwork {
    std::vector<std::vector<int>> Neighbours;
    std::vector<std::vector<int>> Hops;  // Far between components
};

// Tests each ordered pair, so links come out symmetric and each list ascends by id. The comparison
// is strict: two nodes exactly `range` apart are not linked.
BruteNetwork BruteForce(const std::vector<NodePosition>& positions, double range)
{
    const std::size_t n = positions.size();
    BruteNetwork brute;
    brute.Neighbours.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = positions[i].X - positions[j].X;
            const double dy = positions[i].Y - positions[j].Y;
            if (i != j && dx * dx + dy * dy < range * range)
                brute.Neighbours[i].push_back(static_cast<int>(j));
        }
    brute.Hops.assign(n, std::vector<int>(n, Far));
    for (std::size_t s = 0; s < n; ++s) {
        std::deque<int> queue{static_cast<int>(s)};
        brute.Hops[s][s] = 0;
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            // Far doubles as the not-yet-visited mark. The queue yields nodes in order of
            // distance, so the first value written is the shortest, and one is only added to a
            // distance already found.
            for (const int u : brute.Neighbours[static_cast<std::size_t>(v)])
                if (brute.Hops[s][static_cast<std::size_t>(u)] == Far) {
                    brute.Hops[s][static_cast<std::size_t>(u)] = brute.Hops[s][static_cast<std::size_t>(v)] + 1;
                    queue.push_back(u);
                }
        }
    }
    return brute;
}

// Each node's size and the verdict of "size / mean below tau".
std::vector<bool> BelowMean(const std::vector<double>& sizes, double tau, std::vector<double>& scores)
{
    double total = 0;
    for (const double s : sizes)
        total += s;
    // Needs at least one size. Sizes 1, 2 and 3 have mean 2 and ratios 0.5, 1 and 1.5; with tau
    // 1.0 only the first is flagged, because the comparison is strict.
    const double mean = total / static_cast<double>(sizes.size());
    std::vector<bool> flags;
    for (const double s : sizes) {
        // Appends without clearing, so callers pass a fresh vector for each tau to keep indices
        // equal to node ids.
        scores.push_back(s / mean);
        flags.push_back(s / mean < tau);
    }
    return flags;
}

// Works one component at a time: picks up to k roots, each as far as possible from those before
// it, then flags the nodes where the distance from some root stops growing.
std::vector<bool> BruteHopExtremes(const BruteNetwork& brute, int k)
{
    const std::size_t n = brute.Neighbours.size();
    std::vector<bool> flags(n, false);
    std::vector<bool> placed(n, false);
    for (std::size_t first = 0; first < n; ++first) {
        if (placed[first])
            continue;
        std::vector<std::size_t> component;
        // The scan runs upwards, so `first` is the lowest id of its component and the component
        // list ascends, which the tie-break below relies on.
        for (std::size_t v = 0; v < n; ++v)
            if (brute.Hops[first][v] != Far) {
                component.push_back(v);
                placed[v] = true;
            }
        std::vector<std::size_t> roots{first};
        while (static_cast<int>(roots.size()) < k) {
            int best = 0;
            std::size_t chosen = n;
            for (const std::size_t v : component) {
                int least = Far;
                for (const std::size_t r : roots)
                    least = std::min(least, brute.Hops[r][v]);
                if (least > best) {
                    best = least;
                    chosen = v;
                }
            }
            // Each node of the component is already a root, so it has fewer than k nodes.
            if (chosen == n)
                break;
            roots.push_back(chosen);
        }
        for (const std::size_t v : component) {
            if (brute.Neighbours[v].empty())
                flags[v] = true;
            // One root is enough to flag a node. A neighbour at the same distance does not count
            // as farther: in a triangle with root 0, both 1 and 2 are flagged, while 0 is not.
            for (const std::size_t r : roots) {
                bool farther = false;
                for (const int u : brute.Neighbours[v])
                    farther = farther || brute.Hops[r][static_cast<std::size_t>(u)] > brute.Hops[r][v];
                flags[v] = flags[v] || !farther;
            }
        }
    }
    return flags;
}

struct SeededCase {
    std::uint32_t Seed;
    int Nodes;
    int Side;
    double Range;
};

std::ostream& operator<<(std::ostream& out, const SeededCase& c)
{
    return out << "seed " << c.Seed << ", " << c.Nodes << " nodes in " << c.Side << ", range " << c.Range;
}

// Builds the network under test and the brute-force tables from the same positions and range, so a
// mismatch comes from the rules or the links, not the input.
class BaselineAgainstBruteForce : public ::testing::TestWithParam<SeededCase> {
protected:
    void SetUp() override
    {
        positions_ = UniformPositions(GetParam().Seed, GetParam().Nodes, GetParam().Side);
        NetworkOptions options;
        options.Range = GetParam().Range;
        network_ = std::make_unique<StudyNetwork>(StudyNetwork::FromPositions(positions_, options));
        brute_ = BruteForce(positions_, GetParam().Range);
        all_.Centres = AllCentres;
    }

    // Compares by index, so position i in the judgement has to be node i. An empty `scores` skips
    // the score check, for detectors that give none.
    void ExpectFlags(const std::string& detector, const std::vector<bool>& flags, const std::vector<double>& scores)
    {
        const Judgement judgement = Judge(*network_, detector, all_);
        ASSERT_EQ(judgement.Verdicts.size(), flags.size());
        for (std::size_t i = 0; i < flags.size(); ++i) {
            EXPECT_EQ(judgement.Verdicts[i].Boundary, flags[i]) << detector << ", node " << i;
            if (!scores.empty()) {
                // Expected ratios are not negative, so a missing score, read as -1, fails here.
                EXPECT_DOUBLE_EQ(judgement.Scores[i].value_or(-1.0), scores[i]) << detector << ", node " << i;
            }
        }
    }

    std::vector<NodePosition> positions_;
    std::unique_ptr<StudyNetwork> network_;
    BruteNetwork brute_;
    JudgeOptions all_;
};

}  // namespace

TEST_P(BaselineAgainstBruteForce, DegreeIsTheNeighbourCountOverItsMean)
{
    std::vector<double> sizes;
    for (const std::vector<int>& list : brute_.Neighbours)
        sizes.push_back(static_cast<double>(list.size()));
    // At 1.0 a node whose degree equals the mean must stay unflagged.
    for (const double tau : {0.5, 0.8, 1.0}) {
        std::vector<double> scores;
        const std::vector<bool> flags = BelowMean(sizes, tau, scores);
        ExpectFlags("degree:" + std::to_string(tau), flags, scores);
    }
}

TEST_P(BaselineAgainstBruteForce, TwoHopIsTheNodesWithinTwoHopsOverTheirMean)
{
    std::vector<double> sizes;
    // Distance 0 leaves out the node itself, and Far leaves out other components.
    for (std::size_t v = 0; v < brute_.Hops.size(); ++v)
        sizes.push_back(static_cast<double>(
            std::count_if(brute_.Hops[v].begin(), brute_.Hops[v].end(), [](int d) { return d == 1 || d == 2; })));
    for (const double tau : {0.6, 0.8}) {
        std::vector<double> scores;
        const std::vector<bool> flags = BelowMean(sizes, tau, scores);
        ExpectFlags("two-hop:" + std::to_string(tau), flags, scores);
    }
}

TEST_P(BaselineAgainstBruteForce, HopExtremesAreTheFarthestNodesOfEachRoot)
{
    // With k = 1 the lowest id of each component is the sole root; larger values also reach the
    // early stop in small components.
    for (const int k : {1, 2, 4, 7})
        ExpectFlags("hop-extremes:" + std::to_string(k), BruteHopExtremes(brute_, k), {});
}

// Sparse networks with many components and lone nodes, and denser ones.
INSTANTIATE_TEST_SUITE_P(Seeded, BaselineAgainstBruteForce,
                         ::testing::Values(SeededCase{11, 300, 300, 18.0}, SeededCase{12, 300, 200, 18.0},
                                           SeededCase{13, 400, 200, 25.0}, SeededCase{14, 250, 500, 30.0},
                                           SeededCase{15, 200, 120, 18.0}));
