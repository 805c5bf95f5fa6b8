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
    const std::int64_t nodes = graph.Nodes();
    // Counted first, then written in place: the same words for any thread count.
#pragma omp parallel
    {
        WordGathering gathering(span_);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, 1024)
        for (std::int64_t k = 0; k < nodes; ++k)
            if (!poll.Stopped(k))
                offsets_[static_cast<std::size_t>(k) + 1] = gathering.Of(graph, static_cast<int>(k)).size();
    }
    ThrowIfStopped(stop);
    std::partial_sum(offsets_.begin(), offsets_.end(), offsets_.begin());
    words_.resize(offsets_.back());
#pragma omp parallel
    {
        WordGathering gathering(span_);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, 1024)
        for (std::int64_t k = 0; k < nodes; ++k)
            if (!poll.Stopped(k)) {
                const auto& words = gathering.Of(graph, static_cast<int>(k));
                std::copy(words.begin(), words.end(), words_.begin() + static_cast<std::ptrdiff_t>(offsets_[static_cast<std::size_t>(k)]));
            }
    }
    ThrowIfStopped(stop);
}
