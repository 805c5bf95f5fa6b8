#pragma once

#include "detectors/HopProfileTree.h"

#include <cstdint>
#include <vector>

// A model's trees laid out to be walked fast: each as a full tree of the
// deepest one's depth, its splits level by level (the children of split i
// at 2i + 1 and 2i + 2), a leaf above the last level carried down by splits
// that send every row left. Every walk then takes the same steps and the
// next split is worked out, not branched to: which way a row goes is a coin
// toss the processor cannot foresee, and independent walks overlap. The
// sum is the same as walking the trees themselves, bit for bit.
class HopProfileForest {
public:
    // Trees deeper than this keep their own walk: a full tree of their depth would not fit.
    static constexpr int MostLaidOutDepth = 10;

    explicit HopProfileForest(const std::vector<HopProfileTree>& trees);

    // z + Σ tree(row), added in the trees' order.
    double AddTo(double z, const HopProfileRow& row) const;

private:
    // The sum with the leaves that the walks of Count trees from `first` reach.
    template <std::size_t Count>
    double AddWalks(double sum, const HopProfileRow& row, std::size_t first) const;

    int depth_ = 0;
    std::size_t splits_ = 0;  // a tree: 2^depth − 1
    std::vector<std::uint8_t> features_;
    std::vector<double> thresholds_;
    std::vector<double> leaves_;  // a tree: 2^depth
    // Only when some tree is deeper than MostLaidOutDepth.
    std::vector<HopProfileTree> walked_;
};
