/*
 * Makes node layouts that strain the program and works out by brute force which nodes in them are
 * neighbours. Each seeded maker starts its own generator, so no state passes between calls. Both
 * disc makers draw their points through one rejection sampler. The resulting list can be loaded
 * directly, written as node file text or given to the neighbour search.
 */
#include "HostileNetworks.h"

#include <climits>
#include <random>
#include <sstream>

std::vector<NodePosition> Pile(int count, NodePosition at) { return std::vector<NodePosition>(static_cast<std::size_t>(count), at); }

namespace {

// Draws from the enclosing square until a point falls inside the circle, which keeps the accepted
// points equally likely. Radius 30 accepts (18, 24), as 324 + 576 = 900, and rejects (25, 20) at
// 1025. The squares are summed in int, so the radius must not exceed 32767.
NodePosition InDisc(std::mt19937& random, int radius, NodePosition centre)
{
    std::uniform_int_distribution<int> offset(-radius, radius);
    for (;;) {
        const int dx = offset(random);
        const int dy = offset(random);
        if (dx * dx + dy * dy <= radius * radius)
            return {centre.X + dx, centre.Y + dy};
    }
}

}  // namespace

std::vector<NodePosition> DenseDisc(int count, int radius, NodePosition centre, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<NodePosition> nodes{centre};
    while (static_cast<int>(nodes.size()) < count)
        nodes.push_back(InDisc(random, radius, centre));
    return nodes;
}

std::vector<NodePosition> CrowdedDisc(int count, int positions, int radius, NodePosition centre, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<NodePosition> points{centre};
    while (static_cast<int>(points.size()) < positions)
        points.push_back(InDisc(random, radius, centre));
    // Both bounds are inclusive; points already holds the centre, so the - 1 cannot wrap.
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    std::vector<NodePosition> nodes{centre};
    while (static_cast<int>(nodes.size()) < count)
        nodes.push_back(points[pick(random)]);
    return nodes;
}

std::vector<NodePosition> NearLimits(int count, int spread, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> inward(0, spread);
    // The limits themselves, and pairs whose difference wraps to a small
    // number in 32 bits (INT_MAX - INT_MIN is -1 there).
    std::vector<NodePosition> nodes{
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN},
        {INT_MAX, 0},       {INT_MIN, 0},       {0, INT_MAX},       {0, INT_MIN},
        {INT_MIN + 5, 7},   {INT_MAX - 3, 7},   {250, INT_MAX - 1}, {250, INT_MIN + 1},
    };
    const NodePosition corners[] = {{INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
    for (int k = 0; static_cast<int>(nodes.size()) < count; ++k) {
        const NodePosition corner = corners[k % 4];
        const int dx = inward(random);
        const int dy = inward(random);
        // Offsets are never negative and always lead away from the limit, so no coordinate
        // overflows.
        nodes.push_back({corner.X == INT_MIN ? corner.X + dx : corner.X - dx, corner.Y == INT_MIN ? corner.Y + dy : corner.Y - dy});
    }
    return nodes;
}

std::string NodeText(const std::vector<NodePosition>& nodes)
{
    std::ostringstream text;
    text << nodes.size() << '\n';
    for (const NodePosition& node : nodes)
        text << node.X << ' ' << node.Y << '\n';
    return text.str();
}

std::vector<std::vector<int>> ExactNeighbours(const std::vector<NodePosition>& nodes)
{
    __extension__ typedef __int128 Wide;
    std::vector<std::vector<int>> neighbours(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            // Widened before subtracting: opposite corners differ by 4294967295 on each axis, and
            // the two squares together exceed 64 bits. Nodes 17 apart (289) are neighbours, nodes
            // 18 apart (324) are not, and nodes sharing a position are.
            const Wide dx = Wide{nodes[i].X} - nodes[j].X;
            const Wide dy = Wide{nodes[i].Y} - nodes[j].Y;
            if (i != j && dx * dx + dy * dy < 18 * 18)
                neighbours[i].push_back(static_cast<int>(j));
        }
    }
    return neighbours;
}
