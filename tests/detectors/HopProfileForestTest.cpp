#include "detectors/HopProfileForest.h"
#include "detectors/HopProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// A random tree: each node a leaf with probability `leafChance` (below the
// root), or at `depth` levels; its thresholds drawn from the values the rows take.
HopProfileTree RandomTree(std::mt19937& random, int depth, double leafChance)
{
    HopProfileTree tree;
    tree.Nodes.emplace_back();
    struct Open {
        std::size_t At;
        int Level;
    };
    std::vector<Open> open{{0, 0}};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> feature(0, static_cast<int>(HopProfileFeatureCount) - 1);
    std::uniform_int_distribution<int> step(0, 8);
    for (std::size_t k = 0; k < open.size(); ++k) {
        const Open node = open[k];
        if (node.Level == depth || (node.Level > 0 && unit(random) < leafChance)) {
            tree.Nodes[node.At].Value = unit(random) - 0.5;
            continue;
        }
        const int left = static_cast<int>(tree.Nodes.size());
        tree.Nodes[node.At] = {feature(random), step(random) / 8.0, left, left + 1, 0.0};
        tree.Nodes.resize(tree.Nodes.size() + 2);
        open.push_back({static_cast<std::size_t>(left), node.Level + 1});
        open.push_back({static_cast<std::size_t>(left + 1), node.Level + 1});
    }
    return tree;
}

int DepthOf(const HopProfileTree& tree, std::size_t at = 0)
{
    const HopProfileTreeNode& node = tree.Nodes[at];
    return node.IsLeaf() ? 0
                         : 1 + std::max(DepthOf(tree, static_cast<std::size_t>(node.Left)),
                                        DepthOf(tree, static_cast<std::size_t>(node.Right)));
}

// Rows on the thresholds' grid and between: every comparison is met both at and beside its threshold.
std::vector<HopProfileRow> GridRows(std::mt19937& random, std::size_t count)
{
    std::uniform_int_distribution<int> step(-1, 17);
    std::vector<HopProfileRow> rows(count);
    for (HopProfileRow& row : rows)
        for (double& x : row)
            x = step(random) / 16.0;
    return rows;
}

TEST(HopProfileForest, AddsWhatWalkingEachTreeAddsBitForBit)
{
    struct Case {
        const char* Name;
        int Trees, Depth;
        double LeafChance;
    };
    const Case cases[] = {
        {"one stump", 1, 1, 0.0},
        {"full trees of depth 4", 9, 4, 0.0},
        {"ragged trees of depth 7", 13, 7, 0.35},
        {"a lone leaf among splits", 6, 3, 0.9},
        {"trees deeper than the laid-out depth", 3, HopProfileForest::MostLaidOutDepth + 2, 0.2},
        // With the lone leaf below, 29 trees: walked twelve, twelve, four and one at a time.
        {"walks taken in groups of each size", 28, 6, 0.1},
    };
    for (const Case& c : cases) {
        std::mt19937 random(97);
        HopProfileModel model;
        model.Intercept = 0.25;
        for (int t = 0; t < c.Trees; ++t)
            model.Trees.push_back(RandomTree(random, c.Depth, c.LeafChance));
        int deepest = 0;
        for (const HopProfileTree& tree : model.Trees)
            deepest = std::max(deepest, DepthOf(tree));
        EXPECT_LE(deepest, c.Depth) << c.Name;
        // The walk a forest keeps for such trees is checked only if one is that deep.
        if (c.Depth > HopProfileForest::MostLaidOutDepth) {
            EXPECT_GT(deepest, HopProfileForest::MostLaidOutDepth) << c.Name;
        }
        // A tree that is a single leaf, too.
        model.Trees.push_back({{HopProfileTreeNode{-1, 0.0, 0, 0, 0.125}}});
        const HopProfileForest forest(model.Trees);
        for (const HopProfileRow& row : GridRows(random, 400)) {
            const double walked = model.Logit(row);
            EXPECT_EQ(forest.AddTo(model.LinearLogit(row), row), walked) << c.Name;
        }
    }
}

TEST(HopProfileForest, NoTreesAddNothing)
{
    const HopProfileForest forest({});
    HopProfileRow row{};
    EXPECT_EQ(forest.AddTo(1.5, row), 1.5);
}

}  // namespace
