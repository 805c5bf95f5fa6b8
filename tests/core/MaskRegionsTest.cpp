// A floor plan's black pixels fall into regions joined at sides and
// corners, numbered by each region's first pixel in raster order.
#include "scene/MaskRegions.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Rows of '#' (black) and '.'.
SceneMask MaskOf(const std::vector<std::string>& rows)
{
    SceneMask mask;
    mask.Height = static_cast<int>(rows.size());
    mask.Width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const std::string& row : rows)
        for (const char c : row)
            mask.Black.push_back(c == '#' ? 1 : 0);
    return mask;
}

// Each pixel's region as a digit, '.' for none.
std::vector<std::string> Labels(const SceneMask& mask, const MaskRegions& regions)
{
    std::vector<std::string> rows;
    for (int y = 0; y < mask.Height; ++y) {
        std::string row;
        for (int x = 0; x < mask.Width; ++x) {
            const int region = regions.Region({x, y});
            row += region == MaskRegions::None ? '.' : static_cast<char>('0' + region);
        }
        rows.push_back(row);
    }
    return rows;
}

struct RegionCase {
    const char* Name;
    std::vector<std::string> Mask;
    std::vector<std::string> Expected;

    friend void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.Name; }
};

const RegionCase RegionCases[] = {
    {"DiagonalTouchJoins", {"#...", ".#..", "..#.", "...#"}, {"0...", ".0..", "..0.", "...0"}},
    {"AntiDiagonalTouchJoins", {"...#", "..#.", ".#..", "#..."}, {"...0", "..0.", ".0..", "0..."}},
    {"AGapOfOnePixelSeparates", {"#.#", "#.#", "#.#"}, {"0.1", "0.1", "0.1"}},
    // Two arms that only meet at the bottom are one region, numbered by the left arm.
    {"ArmsJoinedBelow", {"#...#", "#...#", "#####"}, {"0...0", "0...0", "00000"}},
    // The right arm starts first; the left one joins it later through a corner.
    {"FirstPixelDecidesNotTheLeftmost", {"....#", "#..#.", "#.#..", ".#..."}, {"....0", "0..0.", "0.0..", ".0..."}},
    // A region whose first pixel is later in its row than another's comes after it.
    {"NumberedByFirstPixel", {"..#.#", "#....", "#..##"}, {"..0.1", "2....", "2..33"}},
    // A later row's run bridges two earlier regions, and a region met after them keeps the next number.
    {"BridgeBelow", {"#.#.#", ".#..#", "....#", "#...."}, {"0.0.1", ".0..1", "....1", "2...."}},
    {"NoBlack", {"...", "..."}, {"...", "..."}},
    {"AllBlack", {"###", "###"}, {"000", "000"}},
};

class Regions : public testing::TestWithParam<RegionCase> {};

TEST_P(Regions, RasterNumberingAndCornerJoins)
{
    const SceneMask mask = MaskOf(GetParam().Mask);
    const MaskRegions regions(mask);
    EXPECT_EQ(Labels(mask, regions), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, Regions, testing::ValuesIn(RegionCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(Regions, OffTheImageIsNoRegion)
{
    const SceneMask mask = MaskOf({"##", "##"});
    const MaskRegions regions(mask);
    for (const NodePosition p : {NodePosition{-1, 0}, NodePosition{0, -1}, NodePosition{2, 0}, NodePosition{0, 2}})
        EXPECT_EQ(regions.Region(p), MaskRegions::None) << p.X << ", " << p.Y;
}

// The reference: a flood fill from each unlabelled black pixel in raster order.
std::vector<int> FloodFilled(const SceneMask& mask)
{
    std::vector<int> label(mask.Black.size(), MaskRegions::None);
    int next = 0;
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
            if (!mask.IsBlack({x, y}) || label[static_cast<std::size_t>(y * mask.Width + x)] != MaskRegions::None)
                continue;
            std::deque<NodePosition> queue{{x, y}};
            label[static_cast<std::size_t>(y * mask.Width + x)] = next;
            while (!queue.empty()) {
                const NodePosition p = queue.front();
                queue.pop_front();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const NodePosition q{p.X + dx, p.Y + dy};
                        if (!mask.IsBlack(q) || label[static_cast<std::size_t>(q.Y * mask.Width + q.X)] != MaskRegions::None)
                            continue;
                        label[static_cast<std::size_t>(q.Y * mask.Width + q.X)] = next;
                        queue.push_back(q);
                    }
            }
            ++next;
        }
    return label;
}

TEST(Regions, AgreeWithAFloodFillOnSeededMasks)
{
    for (const auto& [seed, density] : {std::pair<std::uint32_t, double>{1, 0.2}, {2, 0.35}, {3, 0.5}, {4, 0.05}}) {
        std::mt19937 random(seed);
        SceneMask mask;
        mask.Width = 37;
        mask.Height = 23;
        std::bernoulli_distribution black(density);
        for (int i = 0; i < mask.Width * mask.Height; ++i)
            mask.Black.push_back(black(random) ? 1 : 0);
        const MaskRegions regions(mask);
        const std::vector<int> expected = FloodFilled(mask);
        int count = 0;
        for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x) {
                const int want = expected[static_cast<std::size_t>(y * mask.Width + x)];
                ASSERT_EQ(regions.Region({x, y}), want) << "seed " << seed << " at " << x << ", " << y;
                count = std::max(count, want + 1);
            }
        EXPECT_EQ(regions.Count(), count) << "seed " << seed;
    }
}

}  // namespace
