// The neighbour lists as words of 64 numbers, against the lists they come
// from: every bit a neighbour and every neighbour a bit, words ascending
// and none empty, on networks whose lists cross word edges.
#include "AdjacencyLists.h"
#include "DiskLists.h"
#include "detectors/NeighbourWords.h"
#include "model/WorkStop.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lists = std::vector<std::vector<int>>;

struct WordsCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    // A function rather than the lists themselves, so a network is built only when its test runs.
    std::function<Lists()> Make;
};

class NeighbourWordsOfLists : public ::testing::TestWithParam<WordsCase> {};

TEST_P(NeighbourWordsOfLists, HoldEachListExactly)
{
    const AdjacencyLists lists(GetParam().Make());
    const BreadthFirstGraph graph(lists.Input());
    const NeighbourWords words(graph, nullptr);
    // Rounded up, so a partly used last word counts: 130 nodes give 193 / 64 = 3 words, and no
    // nodes give 0.
    EXPECT_EQ(words.Span(), (static_cast<std::size_t>(graph.Nodes()) + 63) / 64);
    for (int k = 0; k < graph.Nodes(); ++k) {
        std::vector<int> fromWords;
        std::uint32_t last = 0;
        for (const NeighbourWords::Word& word : words.Of(k)) {
            EXPECT_NE(word.Bits, 0u) << "node " << k << ", word " << word.Index;
            // The first word has no predecessor, and its index may be 0, which would not exceed
            // the initial value of last.
            if (!fromWords.empty()) {
                EXPECT_GT(word.Index, last) << "node " << k;
            }
            last = word.Index;
            EXPECT_LT(word.Index, words.Span());
            // Bit b of word i stands for node i * 64 + b, so bit 1 of word 2 is node 129. Reading
            // low bits first keeps fromWords ascending as long as the words ascend.
            for (int b = 0; b < 64; ++b)
                if ((word.Bits >> b) & 1u)
                    fromWords.push_back(static_cast<int>(word.Index) * 64 + b);
        }
        const auto list = graph.Neighbours(k);
        // Sorted in a copy, so the check does not depend on the order within the graph's list.
        std::vector<int> sorted(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(fromWords, sorted) << "node " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, NeighbourWordsOfLists,
    ::testing::Values(WordsCase{"Disks", [] { return DiskLists(UniformPositions(31, 400, 150), 18.0); }},
                      // lists of 129 that fill whole words and spill into a third
                      WordsCase{"Complete", [] { return CompleteLists(130); }},
                      WordsCase{"Isolated", [] { return Lists(3); }},
                      WordsCase{"Empty", [] { return Lists{}; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(NeighbourWords, StopsWhenAsked)
{
    const AdjacencyLists lists(DiskLists(UniformPositions(32, 200, 150), 18.0));
    const BreadthFirstGraph graph(lists.Input());
    WorkStop stop;
    stop.Request();
    // The stop is requested before construction, so the constructor itself has to read it, even
    // for just 200 nodes.
    EXPECT_THROW(NeighbourWords(graph, &stop), WorkStopped);
}

}  // namespace
