// The positions digest is XXH3 over the byte layout its header promises,
// however the positions are fed and wherever its blocks end.
#include "truth/PositionsDigest.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The layout written out byte by byte: X then Y, 32 bits each, least significant byte first.
std::uint64_t ReferenceDigest(const std::vector<NodePosition>& positions)
{
    std::vector<unsigned char> bytes;
    for (const NodePosition& p : positions)
        for (const int value : {p.X, p.Y})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> shift));
    return XXH3_64bits(bytes.data(), bytes.size());
}

std::vector<NodePosition> RandomPositions(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> any(INT32_MIN, INT32_MAX);
    std::vector<NodePosition> positions(count);
    for (NodePosition& p : positions)
        p = {any(random), any(random)};
    return positions;
}

}  // namespace

TEST(PositionsDigest, IsXxh3OfTheLittleEndianLayout)
{
    // Counts around the 1024 positions of one block.
    for (const std::size_t count : {0u, 1u, 2u, 1023u, 1024u, 1025u, 2048u, 5000u}) {
        const std::vector<NodePosition> positions = RandomPositions(count, 17u + static_cast<std::uint32_t>(count));
        EXPECT_EQ(PositionsDigestOf(positions), ReferenceDigest(positions)) << count << " positions";
    }
}

TEST(PositionsDigest, ValueOnTheWayLeavesTheRestToCome)
{
    const std::vector<NodePosition> positions = RandomPositions(3000, 5);
    PositionsDigest digest;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        digest.Add(positions[i]);
        if (i == 0 || i == 1500) {
            EXPECT_EQ(digest.Value(), ReferenceDigest({positions.begin(), positions.begin() + static_cast<long>(i) + 1}));
        }
    }
    EXPECT_EQ(digest.Value(), ReferenceDigest(positions));
}

// Two networks of one count differ when a single node moves or two swap.
TEST(PositionsDigest, TellsMovedAndSwappedNodes)
{
    const std::vector<NodePosition> positions = RandomPositions(1500, 9);
    std::vector<NodePosition> moved = positions;
    moved[700].X += 1;
    std::vector<NodePosition> swapped = positions;
    std::swap(swapped[3], swapped[4]);
    std::vector<NodePosition> transposed = positions;
    std::swap(transposed[10].X, transposed[10].Y);
    const std::uint64_t digest = PositionsDigestOf(positions);
    EXPECT_NE(PositionsDigestOf(moved), digest);
    EXPECT_NE(PositionsDigestOf(swapped), digest);
    EXPECT_NE(PositionsDigestOf(transposed), digest);
}
