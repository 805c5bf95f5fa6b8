/*
 * Finds rings by brute force. A depth-first search lists the simple cycles among the chosen nodes,
 * a sum of angles gives each one's winding number, and the shortest cycle with a non-zero number
 * sets the answer. The search shares one path and one set of flags across its recursion, and each
 * step undoes its own change. The number of cycles can grow exponentially with the links, so
 * graphs have to stay small.
 */
#include "BruteCycles.h"

#include <cmath>
#include <numbers>

BruteGraph::BruteGraph(std::vector<NodePosition> positions)
    : Positions(std::move(positions)), Linked(Positions.size(), std::vector<char>(Positions.size(), 0))
{
}

void BruteGraph::Link(int a, int b)
{
    Linked[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
    Linked[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = 1;
}

namespace {

void ExtendCycles(const BruteGraph& graph, const std::vector<char>& isMember, std::vector<int>& path,
                  std::vector<char>& onPath, std::vector<std::vector<int>>& cycles)
{
    const auto start = static_cast<std::size_t>(path.front());
    const auto last = static_cast<std::size_t>(path.back());
    // Starting at the first node's index keeps smaller nodes out, so a cycle is found only from
    // its smallest node. Triangle 0, 1, 2 comes out as 0 1 2 and 0 2 1, and not again from 1 or 2.
    for (std::size_t next = start; next < graph.Positions.size(); ++next) {
        if (!isMember[next] || !graph.Linked[last][next])
            continue;
        if (next == start) {
            // With two nodes the way back to the start is the same link walked again, not a ring.
            if (path.size() >= 3)
                cycles.push_back(path);
            continue;
        }
        if (onPath[next])
            continue;
        onPath[next] = 1;
        path.push_back(static_cast<int>(next));
        ExtendCycles(graph, isMember, path, onPath, cycles);
        path.pop_back();
        onPath[next] = 0;
    }
}

}  // namespace

std::vector<std::vector<int>> SimpleCycles(const BruteGraph& graph, std::span<const int> members)
{
    std::vector<char> isMember(graph.Positions.size(), 0);
    for (int m : members)
        isMember[static_cast<std::size_t>(m)] = 1;
    std::vector<std::vector<int>> cycles;
    // A member listed twice would start two searches and give its cycles twice.
    for (int m : members) {
        std::vector<int> path{m};
        std::vector<char> onPath(graph.Positions.size(), 0);
        onPath[static_cast<std::size_t>(m)] = 1;
        ExtendCycles(graph, isMember, path, onPath, cycles);
    }
    return cycles;
}

long long WindingOf(std::span<const NodePosition> positions, std::span<const int> cycle, NodePosition reference)
{
    constexpr long double Scale = 64.0L;
    // Multiplying by 64 × 64 = 4096 turns the shift of (1/64, 1/4096) into (64, 1), so small
    // coordinates stay whole numbers. Reference (2, 3) becomes (8256, 12289).
    const long double px = reference.X * Scale * Scale + Scale;
    const long double py = reference.Y * Scale * Scale + 1.0L;
    long double turned = 0.0L;
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        const NodePosition a = positions[static_cast<std::size_t>(cycle[i])];
        const NodePosition b = positions[static_cast<std::size_t>(cycle[(i + 1) % cycle.size()])];
        const long double ax = a.X * Scale * Scale - px, ay = a.Y * Scale * Scale - py;
        const long double bx = b.X * Scale * Scale - px, by = b.Y * Scale * Scale - py;
        // The cross and dot products give the signed angle from a to b as seen from the reference.
        // A straight link that misses the reference turns by less than half a circle, so the sign
        // is never ambiguous.
        turned += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    // The sum is a whole number of turns but for rounding error, which this removes; the sign
    // tells the direction.
    return std::llround(turned / (2.0L * std::numbers::pi_v<long double>));
}

std::size_t ShortestWindingLength(const BruteGraph& graph, std::span<const int> members, NodePosition reference)
{
    std::size_t shortest = 0;
    for (const std::vector<int>& cycle : SimpleCycles(graph, members))
        if (WindingOf(graph.Positions, cycle, reference) != 0 && (shortest == 0 || cycle.size() < shortest))
            shortest = cycle.size();
    return shortest;
}
