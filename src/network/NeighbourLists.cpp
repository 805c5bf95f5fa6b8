#include "network/NeighbourLists.h"

#include "network/LinkRule.h"
#include "network/RangeTest.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace {

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

// Cells are at least one pixel wide and at least one range wide, so every
// neighbour of a node lies in its own cell or one of the eight around it.
std::int64_t CellSide(double range)
{
    const double side = std::ceil(std::fabs(range));
    if (!(side < 4294967296.0))
        return std::int64_t{1} << 33;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(side));
}

struct Cell {
    std::int64_t Row;
    std::int64_t Column;
};

// The nodes in cell order, with their positions beside them so that a
// scan over neighbouring cells reads contiguous memory.
struct Buckets {
    std::vector<int> Node;
    std::vector<NodePosition> Position;
};

// The range test for one search. Where every coordinate lies within 2^30 of
// zero, a squared distance fits 63 bits and the test is integer arithmetic
// without branches; elsewhere it is the exact test for any coordinates.
class RangeCheck {
public:
    RangeCheck(double range, bool smallCoordinates) : within_(range), fast_(smallCoordinates && within_.Integer()) {}

    bool operator()(const NodePosition& p, const NodePosition& q) const
    {
        if (!fast_)
            return within_(p.X, p.Y, q.X, q.Y);
        const std::int64_t dx = std::int64_t{p.X} - q.X;
        const std::int64_t dy = std::int64_t{p.Y} - q.Y;
        return static_cast<std::uint64_t>(dx * dx + dy * dy) < within_.Limit();
    }

private:
    WithinRange within_;
    bool fast_;
};

bool SmallCoordinates(std::span<const NodePosition> nodes)
{
    constexpr int bound = 1 << 30;
    return std::all_of(nodes.begin(), nodes.end(),
                       [](const NodePosition& p) { return p.X > -bound && p.X < bound && p.Y > -bound && p.Y < bound; });
}

// Which of the pairs within the search's range are linked: every one for the
// unit disk, the link rule's choice for another model.
struct EveryPair {
    bool operator()(std::size_t, int, const NodePosition&, const NodePosition&) const { return true; }
};

struct ModelPairs {
    const LinkRule& Rule;
    bool operator()(std::size_t i, int j, const NodePosition& p, const NodePosition& q) const
    {
        return Rule.Links(static_cast<int>(i), j, SquaredDistance(p.X, p.Y, q.X, q.Y));
    }
};

// What a query does with the buckets [from, to) around node i: count its
// neighbours among them, or append them.
template <class Keep>
struct CountSink {
    Keep Linked;
    std::size_t Count = 0;
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p,
                    const RangeCheck& within)
    {
        std::size_t count = 0;
        for (std::size_t k = from; k < to; ++k)
            count += static_cast<std::size_t>(within(p, b.Position[k]) && static_cast<std::size_t>(b.Node[k]) != i &&
                                              Linked(i, b.Node[k], p, b.Position[k]));
        Count += count;
    }
};

template <class Keep>
struct PositionSink {
    Keep Linked;
    std::vector<NodePosition> Found;
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p,
                    const RangeCheck& within)
    {
        for (std::size_t k = from; k < to; ++k)
            if (static_cast<std::size_t>(b.Node[k]) != i && within(p, b.Position[k]) && Linked(i, b.Node[k], p, b.Position[k]))
                Found.push_back(b.Position[k]);
    }
};

template <class Keep>
struct ListSink {
    Keep Linked;
    std::vector<int> Found;
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p,
                    const RangeCheck& within)
    {
        for (std::size_t k = from; k < to; ++k)
            if (static_cast<std::size_t>(b.Node[k]) != i && within(p, b.Position[k]) && Linked(i, b.Node[k], p, b.Position[k]))
                Found.push_back(b.Node[k]);
    }
};

// A dense grid over the bounding box, filled by a counting sort: linear in
// the nodes. The three cells of one row stand together, so each node scans
// three contiguous ranges.
class DenseGrid {
public:
    DenseGrid(std::span<const NodePosition> nodes, std::int64_t side, Cell low, std::int64_t rows, std::int64_t columns)
        : side_(side), low_(low), rows_(rows), columns_(columns), start_(static_cast<std::size_t>(rows * columns) + 1, 0)
    {
        for (const NodePosition& p : nodes)
            ++start_[Index(p) + 1];
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        buckets_.Node.resize(nodes.size());
        buckets_.Position.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const std::size_t slot = next[Index(nodes[i])]++;
            buckets_.Node[slot] = static_cast<int>(i);
            buckets_.Position[slot] = nodes[i];
        }
    }

    template <class Sink>
    void Neighbours(std::size_t i, const NodePosition& p, const RangeCheck& within, Sink& sink) const
    {
        const std::int64_t row = FloorDiv(p.Y, side_) - low_.Row;
        const std::int64_t column = FloorDiv(p.X, side_) - low_.Column;
        const std::int64_t first = std::max<std::int64_t>(column - 1, 0);
        const std::int64_t last = std::min<std::int64_t>(column + 1, columns_ - 1);
        for (std::int64_t r = std::max<std::int64_t>(row - 1, 0); r <= std::min<std::int64_t>(row + 1, rows_ - 1); ++r) {
            const auto from = start_[static_cast<std::size_t>(r * columns_ + first)];
            const auto to = start_[static_cast<std::size_t>(r * columns_ + last + 1)];
            sink(buckets_, from, to, i, p, within);
        }
    }

    const Buckets& Nodes() const { return buckets_; }

private:
    std::size_t Index(const NodePosition& p) const
    {
        return static_cast<std::size_t>((FloorDiv(p.Y, side_) - low_.Row) * columns_ + (FloorDiv(p.X, side_) - low_.Column));
    }

    std::int64_t side_;
    Cell low_;
    std::int64_t rows_;
    std::int64_t columns_;
    std::vector<std::size_t> start_;
    Buckets buckets_;
};

// For networks spread too thin for a dense grid: the occupied cells only,
// sorted by row and column, found by binary search.
class SparseGrid {
public:
    SparseGrid(std::span<const NodePosition> nodes, std::int64_t side) : side_(side)
    {
        std::vector<std::size_t> order(nodes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        cells_.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
            cells_[i] = CellOf(nodes[i]);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return Before(cells_[a], cells_[b]); });
        std::vector<Cell> sorted(nodes.size());
        buckets_.Node.resize(nodes.size());
        buckets_.Position.resize(nodes.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            sorted[k] = cells_[order[k]];
            buckets_.Node[k] = static_cast<int>(order[k]);
            buckets_.Position[k] = nodes[order[k]];
        }
        cells_ = std::move(sorted);
    }

    template <class Sink>
    void Neighbours(std::size_t i, const NodePosition& p, const RangeCheck& within, Sink& sink) const
    {
        const Cell home = CellOf(p);
        for (std::int64_t r = home.Row - 1; r <= home.Row + 1; ++r) {
            const auto from = std::lower_bound(cells_.begin(), cells_.end(), Cell{r, home.Column - 1}, Before);
            const auto to = std::upper_bound(from, cells_.end(), Cell{r, home.Column + 1}, Before);
            sink(buckets_, static_cast<std::size_t>(from - cells_.begin()), static_cast<std::size_t>(to - cells_.begin()), i, p,
                 within);
        }
    }

    const Buckets& Nodes() const { return buckets_; }

private:
    static bool Before(const Cell& a, const Cell& b) { return a.Row < b.Row || (a.Row == b.Row && a.Column < b.Column); }
    Cell CellOf(const NodePosition& p) const { return {FloorDiv(p.Y, side_), FloorDiv(p.X, side_)}; }

    std::int64_t side_;
    std::vector<Cell> cells_;
    Buckets buckets_;
};

// Queries run in cell order, so that nodes tested together are near in
// memory. Each query writes only its own node's count or list, so the
// queries are shared among threads in chunks of cells, taken as they come
// (a pile makes some far costlier than others), and the result does not
// depend on how many threads there are or which one answers which node.
constexpr std::int64_t ChunkOfQueries = 512;

template <class Grid, class Keep>
std::vector<std::size_t> CountIn(const Grid& grid, const RangeCheck& within, const Keep& linked)
{
    const Buckets& b = grid.Nodes();
    std::vector<std::size_t> offsets(b.Node.size() + 1, 0);
    const auto queries = static_cast<std::int64_t>(b.Node.size());
#pragma omp parallel
    {
#pragma omp for schedule(dynamic, ChunkOfQueries)
        for (std::int64_t k = 0; k < queries; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const auto node = static_cast<std::size_t>(b.Node[at]);
            CountSink<Keep> sink{linked};
            grid.Neighbours(node, b.Position[at], within, sink);
            offsets[node + 1] = sink.Count;
        }
    }
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
        offsets[i + 1] += offsets[i];
    return offsets;
}

// Writes every node's list straight into place: no intermediate copy.
template <class Grid, class Keep>
NeighbourLists FillIn(const Grid& grid, const RangeCheck& within, const Keep& linked, std::vector<std::size_t> offsets)
{
    const Buckets& b = grid.Nodes();
    NeighbourLists lists;
    lists.Ids.resize(offsets.back());
    lists.Offsets = std::move(offsets);
    const auto queries = static_cast<std::int64_t>(b.Node.size());
#pragma omp parallel
    {
        ListSink<Keep> sink{linked, {}};
#pragma omp for schedule(dynamic, ChunkOfQueries)
        for (std::int64_t k = 0; k < queries; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const auto node = static_cast<std::size_t>(b.Node[at]);
            grid.Neighbours(node, b.Position[at], within, sink);
            std::sort(sink.Found.begin(), sink.Found.end());
            std::copy(sink.Found.begin(), sink.Found.end(), lists.Ids.begin() + static_cast<std::ptrdiff_t>(lists.Offsets[node]));
            sink.Found.clear();
        }
    }
    return lists;
}

}  // namespace

struct NeighbourSearch::Grid {
    std::variant<std::monostate, DenseGrid, SparseGrid> Cells;
    bool SmallCoordinates = true;
    // Absent for the unit disk, whose every pair in range is linked.
    std::optional<LinkRule> Rule;

    // Runs `work` with the pairs' filter of this search.
    template <class Work>
    decltype(auto) WithFilter(Work&& work) const
    {
        if (Rule)
            return work(ModelPairs{*Rule});
        return work(EveryPair{});
    }
};

NeighbourSearch::NeighbourSearch(std::span<const NodePosition> nodes, double range, const LinkModel& links)
    : NeighbourSearch(nodes, LinkReach(links, range))
{
    if (!links.IsUnitDisk())
        grid_->Rule.emplace(links, range);
}

NeighbourSearch::NeighbourSearch(std::span<const NodePosition> nodes, double range)
    : nodes_(nodes), range_(range), grid_(std::make_unique<Grid>())
{
    if (nodes.empty())
        return;
    grid_->SmallCoordinates = SmallCoordinates(nodes);
    const std::int64_t side = CellSide(range);
    Cell low{INT64_MAX, INT64_MAX};
    Cell high{INT64_MIN, INT64_MIN};
    for (const NodePosition& p : nodes) {
        low = {std::min(low.Row, FloorDiv(p.Y, side)), std::min(low.Column, FloorDiv(p.X, side))};
        high = {std::max(high.Row, FloorDiv(p.Y, side)), std::max(high.Column, FloorDiv(p.X, side))};
    }
    const std::int64_t rows = high.Row - low.Row + 1;
    const std::int64_t columns = high.Column - low.Column + 1;
    // A dense grid costs one counter per cell; allow a few per node.
    const auto budget = static_cast<std::int64_t>(4 * nodes.size() + 1024);
    if (rows <= budget && columns <= budget && rows * columns <= budget)
        grid_->Cells.emplace<DenseGrid>(nodes, side, low, rows, columns);
    else
        grid_->Cells.emplace<SparseGrid>(nodes, side);
}

NeighbourSearch::~NeighbourSearch() = default;

std::vector<std::size_t> NeighbourSearch::CountLinks() const
{
    return std::visit(
        [this](const auto& cells) -> std::vector<std::size_t> {
            if constexpr (std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>)
                return {0};
            else
                return grid_->WithFilter([&](const auto& linked) {
                    return CountIn(cells, RangeCheck(range_, grid_->SmallCoordinates), linked);
                });
        },
        grid_->Cells);
}

NeighbourLists NeighbourSearch::Lists(std::vector<std::size_t> offsets) const
{
    return std::visit(
        [&](const auto& cells) -> NeighbourLists {
            if constexpr (std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>)
                return {};
            else
                return grid_->WithFilter([&](const auto& linked) {
                    return FillIn(cells, RangeCheck(range_, grid_->SmallCoordinates), linked, std::move(offsets));
                });
        },
        grid_->Cells);
}

std::vector<int> NeighbourSearch::NeighboursOf(std::size_t node) const
{
    std::vector<int> ids;
    NeighboursOf(node, ids);
    return ids;
}

void NeighbourSearch::NeighboursOf(std::size_t node, std::vector<int>& ids) const
{
    ids.clear();
    std::visit(
        [&](const auto& cells) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>) {
                grid_->WithFilter([&](const auto& linked) {
                    ListSink<std::decay_t<decltype(linked)>> sink{linked, std::move(ids)};
                    cells.Neighbours(node, nodes_[node], RangeCheck(range_, grid_->SmallCoordinates), sink);
                    std::sort(sink.Found.begin(), sink.Found.end());
                    ids = std::move(sink.Found);
                });
            }
        },
        grid_->Cells);
}

void NeighbourSearch::NeighbourPositionsOf(std::size_t node, std::vector<NodePosition>& positions) const
{
    positions.clear();
    std::visit(
        [&](const auto& cells) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>) {
                grid_->WithFilter([&](const auto& linked) {
                    PositionSink<std::decay_t<decltype(linked)>> sink{linked, std::move(positions)};
                    cells.Neighbours(node, nodes_[node], RangeCheck(range_, grid_->SmallCoordinates), sink);
                    positions = std::move(sink.Found);
                });
            }
        },
        grid_->Cells);
}

std::vector<int> NeighbourSearch::NodesInCellOrder() const
{
    return std::visit(
        [](const auto& cells) -> std::vector<int> {
            if constexpr (std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>)
                return {};
            else
                return cells.Nodes().Node;
        },
        grid_->Cells);
}

NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range)
{
    const NeighbourSearch search(nodes, range);
    return search.Lists(search.CountLinks());
}

NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range, const LinkModel& links)
{
    const NeighbourSearch search(nodes, range, links);
    return search.Lists(search.CountLinks());
}

NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range, const LinkModel& links)
{
    const LinkRule rule(links, range);
    NeighbourLists lists;
    lists.Offsets.reserve(nodes.size() + 1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            if (j != i && rule.Links(static_cast<int>(i), static_cast<int>(j),
                                     SquaredDistance(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y)))
                lists.Ids.push_back(static_cast<int>(j));
        }
        lists.Offsets.push_back(lists.Ids.size());
    }
    return lists;
}

NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range)
{
    NeighbourLists lists;
    lists.Offsets.reserve(nodes.size() + 1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            if (j != i && !OutOfRange(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y, range))
                lists.Ids.push_back(static_cast<int>(j));
        }
        lists.Offsets.push_back(lists.Ids.size());
    }
    return lists;
}
