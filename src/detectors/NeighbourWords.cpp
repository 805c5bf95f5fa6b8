#include "detectors/NeighbourWords.h"

#include "model/StopPoll.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr int WordBits = 64;

// One thread's gathering of a list into its words: where each word went
// in the list being gathered, kept between lists by the node it was for.
class WordGathering {
public:
    explicit WordGathering(std::size_t span) : placeOf_(span) {}

    // The words of node k's list, ascending; valid until the next call.
    const std::vector<NeighbourWords::Word>& Of(const BreadthFirstGraph& graph, int k)
    {
        words_.clear();
        for (const int n : graph.Neighbours(k)) {
            const auto index = static_cast<std::uint32_t>(n / WordBits);
            Place& place = placeOf_[index];
            if (place.For != k) {
                place = {k, static_cast<std::uint32_t>(words_.size())};
                words_.push_back({index, 0});
            }
            words_[place.At].Bits |= std::uint64_t{1} << (n % WordBits);
        }
        std::sort(words_.begin(), words_.end(), [](const auto& a, const auto& b) { return a.Index < b.Index; });
        return words_;
    }

private:
    struct Place {
        int For = -1;
        std::uint32_t At = 0;
    };
    std::vector<Place> placeOf_;
    std::vector<NeighbourWords::Word> words_;
};

}  // namespace

NeighbourWords::NeighbourWords(const BreadthFirstGraph& graph, const WorkStop* stop)
    : offsets_(static_cast<std::size_t>(graph.Nodes()) + 1, 0),
      span_((static_cast<std::size_t>(graph.Nodes()) + WordBits - 1) / WordBits)
{
    // Gathered a block of nodes at a time, each block's words then copied
    // to their place: one pass over the lists, and the same words for any thread count.
    constexpr std::int64_t Block = 1024;
    const std::int64_t nodes = graph.Nodes();
    const std::int64_t blocks = (nodes + Block - 1) / Block;
    std::vector<std::vector<Word>> gathered(static_cast<std::size_t>(blocks));
#pragma omp parallel
    {
        WordGathering gathering(span_);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t b = 0; b < blocks; ++b) {
            if (poll.Stopped(b))
                continue;
            std::vector<Word>& block = gathered[static_cast<std::size_t>(b)];
            for (std::int64_t k = b * Block; k < std::min(nodes, (b + 1) * Block); ++k) {
                const std::vector<Word>& words = gathering.Of(graph, static_cast<int>(k));
                offsets_[static_cast<std::size_t>(k) + 1] = words.size();
                block.insert(block.end(), words.begin(), words.end());
            }
        }
    }
    ThrowIfStopped(stop);
    std::partial_sum(offsets_.begin(), offsets_.end(), offsets_.begin());
    words_.resize(offsets_.back());
#pragma omp parallel for schedule(static)
    for (std::int64_t b = 0; b < blocks; ++b) {
        std::vector<Word>& block = gathered[static_cast<std::size_t>(b)];
        std::copy(block.begin(), block.end(),
                  words_.begin() + static_cast<std::ptrdiff_t>(offsets_[static_cast<std::size_t>(b * Block)]));
        std::vector<Word>().swap(block);
    }
}
