#pragma once

#include "detectors/BreadthFirstGraph.h"
#include "model/WorkStop.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Each node's neighbours as bits: the words of 64 consecutive numbers (of
// the graph's breadth-first numbering) that hold any of them, in ascending
// order, each with a bit for every neighbour it holds. In that numbering a
// node's neighbours fall in a few words (about one for each six of them),
// so that a search can take a whole list's sets at once: join it to a
// ball, meet it with a sphere, count what they share.
class NeighbourWords {
public:
    struct Word {
        std::uint32_t Index = 0;  // holds the numbers 64 Index .. 64 Index + 63
        std::uint64_t Bits = 0;   // bit b stands for the number 64 Index + b
    };

    // Throws WorkStopped when `stop` is requested while it gathers the words.
    NeighbourWords(const BreadthFirstGraph& graph, const WorkStop* stop);

    std::span<const Word> Of(int k) const
    {
        const auto at = static_cast<std::size_t>(k);
        return {words_.data() + offsets_[at], offsets_[at + 1] - offsets_[at]};
    }
    // The words the whole numbering takes, one past the highest Index.
    std::size_t Span() const { return span_; }

private:
    std::vector<std::size_t> offsets_;
    std::vector<Word> words_;
    std::size_t span_ = 0;
};
