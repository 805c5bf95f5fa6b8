#include "truth/AlphaBoundary.h"

#include "network/NeighbourLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <climits>
#include <numeric>
#include <unordered_map>
#include <stdexcept>
#include <string>

namespace {

// GCC and clang have it; -Wpedantic flags it as an extension.
__extension__ typedef __int128 Wide;

// A node q near p, by its offset from p (closer than 2ρ ≤ 2^17, so 32 bits
// hold it), with its direction's order round p. Small, since a node's near
// ones are sorted by it: the squares it needs are taken only for the arcs
// whose ends are tested.
struct NearNode {
    float Key;
    std::int32_t X;
    std::int32_t Y;
};

// What every test of one node's arc's ends needs: q, |q|², K = 4ρ² − |q|²
// and their square roots.
struct ArcOf {
    std::int64_t X;
    std::int64_t Y;
    std::int64_t D2;
    std::int64_t K;
    double RootD2;
    double RootK;

    ArcOf(const NearNode& near, std::int64_t fourRho2)
        : X(near.X), Y(near.Y), D2(X * X + Y * Y), K(fourRho2 - D2), RootD2(std::sqrt(static_cast<double>(D2))),
          RootK(std::sqrt(static_cast<double>(K)))
    {
    }
};

int Sign(Wide value) { return (value > 0) - (value < 0); }

// Whether u·√p + v·√q < 0, for p, q > 0, exactly.
bool SumOfRootsNegative(Wide u, Wide p, Wide v, Wide q)
{
    const int su = Sign(u);
    const int sv = Sign(v);
    if (su >= 0 && sv >= 0)
        return false;
    if (su <= 0 && sv <= 0)
        return true;  // not both zero, since they differ in sign or one is negative
    const Wide left = u * u * p;
    const Wide right = v * v * q;
    return su < 0 ? left > right : right > left;
}

// Whether node r (relative to p) lies strictly closer than ρ to an end of the
// arc that node q (relative to p, 0 < |q|² < 4ρ²) covers, the end on the
// side `side` (+1 or -1) of q. The end is e = (q + side·√K/|q| · q⊥) / 2
// with K = 4ρ² − |q|²; with a = q − 2r, |2e − 2r|² < 4ρ² reads
// |q|·(|a|² + K − 4ρ²) + 2·side·(a·q⊥)·√K < 0.
//
// Both nodes lie closer than 2ρ < 2^17.5 to p, so every term fits in 64
// bits and converts to double exactly. The sum is first taken in double:
// each of its two products is off by at most a few units in the last place
// of its size, so a sum farther from 0 than a billionth of the sizes has its
// sign for certain; only the rest is decided in 128-bit integers.
bool CoversArcEnd(const ArcOf& q, int side, const NearNode& r, std::int64_t fourRho2)
{
    const std::int64_t ax = q.X - 2 * std::int64_t{r.X};
    const std::int64_t ay = q.Y - 2 * std::int64_t{r.Y};
    const std::int64_t x = ax * ax + ay * ay + q.K - fourRho2;
    const std::int64_t y = 2 * side * (ay * q.X - ax * q.Y);
    const double first = static_cast<double>(x) * q.RootD2;
    const double second = static_cast<double>(y) * q.RootK;
    const double sum = first + second;
    const double margin = 1e-9 * (std::fabs(first) + std::fabs(second));
    if (sum < -margin)
        return true;
    if (sum > margin)
        return false;
    return SumOfRootsNegative(x, q.D2, y, q.K);
}

// The near nodes ordered by direction from p, so that the node covering an
// arc's end is most often the next one round: the search for it stops
// early, yet tries every node before it calls the end free. The order only
// speeds the search (a chain's ends move forward whatever the order, and
// every end is tried against every node); the decision stays exact, so the
// order need only be rough.
// Increases with the angle of (x, y) from 0 to 2π, as [0, 4): cheaper than atan2.
float DirectionKey(std::int32_t x, std::int32_t y)
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const float p = fy / (std::fabs(fx) + std::fabs(fy));
    if (x >= 0)
        return y >= 0 ? p : 4 + p;
    return 2 - p;
}

void Add(std::vector<NearNode>& near, std::int64_t x, std::int64_t y)
{
    const auto nx = static_cast<std::int32_t>(x);
    const auto ny = static_cast<std::int32_t>(y);
    near.push_back({DirectionKey(nx, ny), nx, ny});
}

// In 32 sectors of the turn, a counting sort: no comparisons, whose
// outcomes on nodes in no order the processor cannot guess. Within a
// sector, which holds one or two nodes at these densities, the order is
// the nodes' own.
void SortByDirection(std::vector<NearNode>& near)
{
    constexpr int sectors = 32;
    const auto sector = [](const NearNode& node) {
        return std::min(static_cast<int>(node.Key * (sectors / 4)), sectors - 1);
    };
    std::array<std::uint32_t, sectors + 1> start{};
    for (const NearNode& node : near)
        ++start[static_cast<std::size_t>(sector(node)) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    thread_local std::vector<NearNode> sorted;
    sorted.resize(near.size());
    for (const NearNode& node : near)
        sorted[start[static_cast<std::size_t>(sector(node))]++] = node;
    near.swap(sorted);
}

// Whether the arcs of `near`, sorted by direction, are shown to cover the
// circle by a chain: arcs each of whose counter-clockwise ends lies inside
// the next, the last's inside the first. Each link is one exact test, and
// each carries the end forward, by less than half a turn, to the next arc's
// end; a chain that closes has gone round at least once, so the arcs along
// it cover the circle. An interior node needs a handful of links where
// testing every end needs two or more tests an arc. False only says that no
// chain was found: some end may still be free, or not.
bool ChainCovers(const std::vector<NearNode>& near, std::int64_t fourRho2)
{
    // Each arc is shorter than half the circle: two cannot cover it.
    const std::size_t count = near.size();
    if (count < 3)
        return false;
    std::size_t at = 0;
    while (at + 1 < count) {
        // The next link: the last arc round from `at` whose inside holds its end, before one that does not.
        const ArcOf arc(near[at], fourRho2);
        std::size_t next = 0;
        for (std::size_t step = 1; step < count; ++step) {
            const std::size_t j = (at + step) % count;
            const bool holds = CoversArcEnd(arc, 1, near[j], fourRho2);
            if (j == 0) {
                if (holds)
                    return true;
                break;
            }
            if (holds)
                next = j;
            else if (next != 0)
                break;
        }
        if (next == 0)
            return false;
        at = next;
    }
    return CoversArcEnd(ArcOf(near[at], fourRho2), 1, near[0], fourRho2);
}

bool EveryEndCovered(const std::vector<NearNode>& near, std::int64_t fourRho2)
{
    const std::size_t count = near.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ArcOf arc(near[i], fourRho2);
        for (const int side : {1, -1}) {
            bool covered = false;
            // Round from i in the direction of the arc's end: i + 1, i + 2, ... or i - 1, i - 2, ...
            for (std::size_t step = 1; step < count && !covered; ++step) {
                const std::size_t j = side > 0 ? (i + step) % count : (i + count - step) % count;
                covered = CoversArcEnd(arc, side, near[j], fourRho2);
            }
            if (!covered)
                return false;
        }
    }
    return true;
}

// Whether p is a boundary node, given every node closer than 2ρ to it.
bool OnBoundary(std::vector<NearNode>& near, std::int64_t fourRho2)
{
    if (near.empty())
        return true;
    SortByDirection(near);
    return !ChainCovers(near, fourRho2) && !EveryEndCovered(near, fourRho2);
}

// Whether the nodes `near`, some of those closer than 2ρ to p, cover its
// circle: then p is inside for certain, whatever the others do.
bool CoveredBySome(std::vector<NearNode>& near, std::int64_t fourRho2)
{
    SortByDirection(near);
    return ChainCovers(near, fourRho2);
}

// The nodes `search` finds around node i, but for any at i's own position,
// into `near`.
void NearNodesOf(std::span<const NodePosition> nodes, const NeighbourSearch& search, std::size_t i,
                 std::vector<NearNode>& near)
{
    near.clear();
    thread_local std::vector<NodePosition> positions;
    search.NeighbourPositionsOf(i, positions);
    for (const NodePosition& q : positions) {
        const std::int64_t x = std::int64_t{q.X} - nodes[i].X;
        const std::int64_t y = std::int64_t{q.Y} - nodes[i].Y;
        if (x != 0 || y != 0)
            Add(near, x, y);
    }
}

// Those of the nodes `ids` that lie closer than 2ρ to node i, but for any
// at i's own position: the only ones whose arcs are arcs of its circle.
void NearNodesAmong(std::span<const NodePosition> nodes, std::size_t i, std::span<const int> ids, std::int64_t fourRho2,
                    std::vector<NearNode>& near)
{
    near.clear();
    const NodePosition& p = nodes[i];
    for (const int id : ids) {
        const NodePosition& q = nodes[static_cast<std::size_t>(id)];
        const std::int64_t x = std::int64_t{q.X} - p.X;
        const std::int64_t y = std::int64_t{q.Y} - p.Y;
        // 2ρ is at most 2^17: a farther offset on either axis is out of reach,
        // and dropping it first keeps the squares within 64 bits.
        constexpr std::int64_t beyondReach = std::int64_t{1} << 18;
        if (std::abs(x) >= beyondReach || std::abs(y) >= beyondReach)
            continue;
        const std::int64_t d2 = x * x + y * y;
        if (d2 > 0 && d2 < fourRho2)
            Add(near, x, y);
    }
}

// Runs settle(k, near) for every k below `count`, shared among the cores,
// each with scratch space of its own for the near nodes.
template <class Settle>
void OnEveryCore(std::size_t count, int chunk, Settle settle)
{
    const auto last = static_cast<std::int64_t>(count);
#pragma omp parallel
    {
        std::vector<NearNode> near;
#pragma omp for schedule(dynamic, chunk)
        for (std::int64_t k = 0; k < last; ++k)
            settle(static_cast<std::size_t>(k), near);
    }
}

// `search` finds the nodes closer than 2ρ; `near` is scratch space.
bool IsBoundary(std::span<const NodePosition> nodes, const NeighbourSearch& search, std::size_t i, std::int64_t fourRho2,
                std::vector<NearNode>& near)
{
    NearNodesOf(nodes, search, i, near);
    return OnBoundary(near, fourRho2);
}

// The nodes in the square cells, 2ρ wide, around the asked ones, and where
// each asked node stands among them: every node closer than 2ρ to an asked
// one is there. The cells are flags over the asked nodes' bounding box, so
// that sorting out a million nodes costs two divisions and a look-up each.
struct NearbyNodes {
    std::vector<NodePosition> Positions;
    std::vector<std::size_t> Asked;

    NearbyNodes(std::span<const NodePosition> nodes, std::span<const std::size_t> which, double reach)
        : side_(static_cast<std::int64_t>(std::ceil(reach)))
    {
        if (which.empty())
            return;
        FrameAround(nodes, which);
        for (const std::size_t i : rows_ == 0 ? std::span<const std::size_t>() : which) {
            const std::int64_t row = Row(nodes[i]);
            const std::int64_t column = Column(nodes[i]);
            for (std::int64_t r = row - 1; r <= row + 1; ++r)
                for (std::int64_t c = column - 1; c <= column + 1; ++c)
                    around_[static_cast<std::size_t>(r * columns_ + c)] = 1;
        }
        std::unordered_map<std::size_t, std::size_t> asked;
        for (const std::size_t i : which)
            asked.emplace(i, 0);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!Around(nodes[i]))
                continue;
            if (const auto found = asked.find(i); found != asked.end())
                found->second = Positions.size();
            Positions.push_back(nodes[i]);
        }
        for (const std::size_t i : which)
            Asked.push_back(asked.at(i));
    }

private:
    static std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
    {
        const std::int64_t quotient = value / divisor;
        return quotient - ((value % divisor != 0) && (value < 0) ? 1 : 0);
    }

    // Cells from one left of and above the asked nodes to one right of and below them.
    void FrameAround(std::span<const NodePosition> nodes, std::span<const std::size_t> which)
    {
        std::int64_t lowRow = INT64_MAX, lowColumn = INT64_MAX, highRow = INT64_MIN, highColumn = INT64_MIN;
        for (const std::size_t i : which) {
            lowRow = std::min(lowRow, FloorDivide(nodes[i].Y, side_));
            highRow = std::max(highRow, FloorDivide(nodes[i].Y, side_));
            lowColumn = std::min(lowColumn, FloorDivide(nodes[i].X, side_));
            highColumn = std::max(highColumn, FloorDivide(nodes[i].X, side_));
        }
        firstRow_ = lowRow - 1;
        firstColumn_ = lowColumn - 1;
        rows_ = highRow - lowRow + 3;
        columns_ = highColumn - lowColumn + 3;
        // Asked nodes spread thin over a huge box would make the flags too many: then every cell counts.
        // Divided, not multiplied: both sides can be near 2^32, and their product would overflow.
        const auto most = static_cast<std::int64_t>(16 * nodes.size() + 4096);
        if (rows_ > most / columns_)
            rows_ = columns_ = 0;
        around_.assign(static_cast<std::size_t>(std::max<std::int64_t>(rows_ * columns_, 1)), 0);
    }

    std::int64_t Row(const NodePosition& p) const { return FloorDivide(p.Y, side_) - firstRow_; }
    std::int64_t Column(const NodePosition& p) const { return FloorDivide(p.X, side_) - firstColumn_; }

    bool Around(const NodePosition& p) const
    {
        if (rows_ == 0)
            return true;
        const std::int64_t r = Row(p);
        const std::int64_t c = Column(p);
        return r >= 0 && r < rows_ && c >= 0 && c < columns_ && around_[static_cast<std::size_t>(r * columns_ + c)] != 0;
    }

    std::int64_t side_;
    std::int64_t firstRow_ = 0;
    std::int64_t firstColumn_ = 0;
    std::int64_t rows_ = 0;
    std::int64_t columns_ = 0;
    std::vector<char> around_;
};

// The shortest text that reads back as the same double: 18.3, not 18.300000.
std::string ShortestText(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

AlphaBoundary::AlphaBoundary(double radius) : fourRadiusSquared_(0), radius_(radius)
{
    const double four = 4.0 * radius * radius;
    constexpr double largest = 17179869184.0;  // 2^34: every product stays within 128 bits
    // At least 1: a radius so small that 4r² rounds to 0 is no whole number either.
    if (!(radius > 0) || !(four >= 1.0) || !(four <= largest) || std::floor(four) != four)
        throw std::invalid_argument("the radius " + ShortestText(radius) +
                                    " cannot be tested exactly: 4 times its square must be a positive whole number up to 2^34");
    fourRadiusSquared_ = static_cast<long long>(four);
}

std::vector<bool> AlphaBoundary::Of(std::span<const NodePosition> nodes) const
{
    return Settle(nodes, NotCoveredByTheClosest(nodes));
}

std::vector<bool> AlphaBoundary::Of(std::span<const NodePosition> nodes, const NearbyIds& tryFirst) const
{
    std::vector<char> open(nodes.size(), 0);
    OnEveryCore(nodes.size(), 1024, [&](std::size_t node, std::vector<NearNode>& near) {
        // The nodes a node tries lie anywhere in the array: asking for those
        // of a node a few ahead hides most of the wait for memory.
        constexpr std::size_t ahead = 8;
        if (node + ahead < nodes.size())
            for (const int id : tryFirst(node + ahead))
                __builtin_prefetch(&nodes[static_cast<std::size_t>(id)]);
        NearNodesAmong(nodes, node, tryFirst(node), fourRadiusSquared_, near);
        open[node] = CoveredBySome(near, fourRadiusSquared_) ? 0 : 1;
    });
    return Settle(nodes, std::move(open));
}

// Most nodes of a network are inside, and the nodes closer than ρ (a quarter
// of those closer than 2ρ, with the widest arcs) most often show it: those
// nodes are settled from them alone.
std::vector<char> AlphaBoundary::NotCoveredByTheClosest(std::span<const NodePosition> nodes) const
{
    const NeighbourSearch closest(nodes, radius_);
    const std::vector<int> order = closest.NodesInCellOrder();
    std::vector<char> open(nodes.size(), 0);
    OnEveryCore(order.size(), 1024, [&](std::size_t k, std::vector<NearNode>& near) {
        const auto node = static_cast<std::size_t>(order[k]);
        NearNodesOf(nodes, closest, node, near);
        open[node] = CoveredBySome(near, fourRadiusSquared_) ? 0 : 1;
    });
    return open;
}

// The whole test for the nodes a first try left open, in the order of the
// grid's cells; every other node is inside.
std::vector<bool> AlphaBoundary::Settle(std::span<const NodePosition> nodes, std::vector<char> open) const
{
    if (std::find(open.begin(), open.end(), 1) == open.end())
        return std::vector<bool>(nodes.size(), false);
    // Only nodes closer than 2ρ can cover a point of p's circle.
    const NeighbourSearch near(nodes, 2.0 * radius_);
    std::vector<int> left = near.NodesInCellOrder();
    std::erase_if(left, [&](int node) { return open[static_cast<std::size_t>(node)] == 0; });
    // Bytes, not bits: threads write neighbouring flags.
    std::vector<char>& flags = open;
    OnEveryCore(left.size(), 256, [&](std::size_t k, std::vector<NearNode>& scratch) {
        const auto node = static_cast<std::size_t>(left[k]);
        flags[node] = IsBoundary(nodes, near, node, fourRadiusSquared_, scratch) ? 1 : 0;
    });
    return {flags.begin(), flags.end()};
}

std::vector<bool> AlphaBoundary::At(std::span<const NodePosition> nodes, std::span<const std::size_t> which) const
{
    // A few nodes of a large network: search only the nodes in the cells
    // around them, not the whole network.
    const NearbyNodes nearby(nodes, which, 2.0 * radius_);
    const NeighbourSearch near(nearby.Positions, 2.0 * radius_);
    std::vector<bool> flags;
    flags.reserve(which.size());
    std::vector<NearNode> scratch;
    for (const std::size_t k : nearby.Asked)
        flags.push_back(IsBoundary(nearby.Positions, near, k, fourRadiusSquared_, scratch));
    return flags;
}
