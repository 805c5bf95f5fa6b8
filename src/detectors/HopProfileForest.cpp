#include "detectors/HopProfileForest.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

int DepthOf(const HopProfileTree& tree, std::size_t at = 0)
{
    const HopProfileTreeNode& node = tree.Nodes[at];
    if (node.IsLeaf())
        return 0;
    return 1 + std::max(DepthOf(tree, static_cast<std::size_t>(node.Left)),
                        DepthOf(tree, static_cast<std::size_t>(node.Right)));
}

}  // namespace

HopProfileForest::HopProfileForest(const std::vector<HopProfileTree>& trees)
{
    for (const HopProfileTree& tree : trees)
        depth_ = std::max(depth_, DepthOf(tree));
    if (depth_ > MostLaidOutDepth) {
        walked_ = trees;
        return;
    }
    splits_ = (std::size_t{1} << depth_) - 1;
    features_.assign(trees.size() * splits_, 0);
    // No finite feature is above it: the row goes left.
    thresholds_.assign(trees.size() * splits_, std::numeric_limits<double>::infinity());
    leaves_.assign(trees.size() * (splits_ + 1), 0.0);
    for (std::size_t t = 0; t < trees.size(); ++t) {
        // (node of the tree, place in the full tree, level)
        struct Step {
            std::size_t Node, Place;
            int Level;
        };
        std::vector<Step> todo{{0, 0, 0}};
        while (!todo.empty()) {
            const Step step = todo.back();
            todo.pop_back();
            const HopProfileTreeNode& node = trees[t].Nodes[step.Node];
            if (step.Level == depth_) {
                leaves_[t * (splits_ + 1) + step.Place - splits_] = node.Value;
                continue;
            }
            const std::size_t at = t * splits_ + step.Place;
            if (node.IsLeaf()) {
                // Carried down the left side; the right side is never reached.
                todo.push_back({step.Node, 2 * step.Place + 1, step.Level + 1});
                continue;
            }
            features_[at] = static_cast<std::uint8_t>(node.Feature);
            thresholds_[at] = node.Threshold;
            todo.push_back({static_cast<std::size_t>(node.Left), 2 * step.Place + 1, step.Level + 1});
            todo.push_back({static_cast<std::size_t>(node.Right), 2 * step.Place + 2, step.Level + 1});
        }
    }
}

template <std::size_t Count>
double HopProfileForest::AddWalks(double sum, const HopProfileRow& row, std::size_t first) const
{
    std::array<std::size_t, Count> at{};
    for (int level = 0; level < depth_; ++level)
        for (std::size_t k = 0; k < Count; ++k) {
            const std::size_t base = (first + k) * splits_;
            at[k] = 2 * at[k] + 1 + static_cast<std::size_t>(row[features_[base + at[k]]] > thresholds_[base + at[k]]);
        }
    for (std::size_t k = 0; k < Count; ++k)
        sum += leaves_[(first + k) * (splits_ + 1) + at[k] - splits_];
    return sum;
}

double HopProfileForest::AddTo(double z, const HopProfileRow& row) const
{
    double sum = z;
    if (!walked_.empty()) {
        for (const HopProfileTree& tree : walked_)
            sum += tree.Of(row);
        return sum;
    }
    const std::size_t trees = leaves_.size() / (splits_ + 1);
    std::size_t t = 0;
    // Twelve walks at once, a level of each at a time: each step of one
    // waits on its last, not on the others'. Fewer at once wait longer; more
    // run out of registers.
    for (; t + 12 <= trees; t += 12)
        sum = AddWalks<12>(sum, row, t);
    for (; t + 4 <= trees; t += 4)
        sum = AddWalks<4>(sum, row, t);
    for (; t < trees; ++t)
        sum = AddWalks<1>(sum, row, t);
    return sum;
}
