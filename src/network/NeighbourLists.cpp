#include "network/NeighbourLists.h"

#include "network/LinkRule.h"
#include "network/NodeRanges.h"
#include "network/RangeTest.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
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

// Which cells around a node's own can hold a node within the reach: for each
// row from Rows above to Rows below, how many columns either side. For cells
// at least a reach wide it is the node's own cell and the eight around it.
struct Stencil {
    std::int64_t Rows = 1;
    std::vector<std::int64_t> Columns{1, 1, 1};

    std::int64_t ColumnsAt(std::int64_t rowsAway) const { return Columns[static_cast<std::size_t>(rowsAway + Rows)]; }
};

// No two 32-bit coordinates are more than 2^32 apart along an axis.
constexpr long double CoordinateSpan = 4294967296.0L;

// A node of a cell k rows (or columns) away is more than (|k| - 1) cell sides
// away along that axis, so a cell is in the stencil when those gaps leave
// room for a pair within the reach.
Stencil StencilFor(double reach, std::int64_t side)
{
    const long double s = static_cast<long double>(side);
    const long double wanted = std::fabs(static_cast<long double>(reach));
    const long double limit = std::isnan(wanted) ? 0.0L : std::min(wanted, 2 * CoordinateSpan);
    const auto gap = [s](std::int64_t away) { return away <= 1 ? 0.0L : static_cast<long double>(away - 1) * s; };
    Stencil stencil;
    stencil.Rows = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(limit / s)));
    stencil.Columns.assign(static_cast<std::size_t>(2 * stencil.Rows + 1), 0);
    for (std::int64_t r = -stencil.Rows; r <= stencil.Rows; ++r) {
        std::int64_t columns = 1;
        while (columns < stencil.Rows && gap(std::llabs(r)) * gap(std::llabs(r)) + gap(columns + 1) * gap(columns + 1) < limit * limit)
            ++columns;
        stencil.Columns[static_cast<std::size_t>(r + stencil.Rows)] = columns;
    }
    return stencil;
}

// Cells for a search out to `reach` of links made within `range`: one range
// wide, so that a far reach scans about its disk rather than a square three
// reaches wide, but never so fine that the stencil spans more than this many
// cells either side.
constexpr double MostCellsAway = 16.0;

std::int64_t CellSideFor(double range, double reach)
{
    return std::max(CellSide(range), CellSide(reach / MostCellsAway));
}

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
// unit disk; for another model, the link rule's choice (ExactModelPairs).
struct EveryPair {
    bool operator()(int, int, const NodePosition&, const NodePosition&) const { return true; }
};

// What a query does with the buckets [from, to) around node i: count its
// neighbours among them (the unit disk's, every pair in range), or append
// those its filter keeps.
struct CountSink {
    std::size_t Count = 0;
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p,
                    const RangeCheck& within)
    {
        std::size_t count = 0;
        for (std::size_t k = from; k < to; ++k)
            count += static_cast<std::size_t>(within(p, b.Position[k]) && static_cast<std::size_t>(b.Node[k]) != i);
        Count += count;
    }
};

// Every candidate is written and the end moves on only for a neighbour: a
// branch on "in range" would be mispredicted for about half of them.
template <class Keep>
struct PositionSink {
    Keep Linked;
    std::vector<NodePosition> Found;
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p,
                    const RangeCheck& within)
    {
        std::size_t end = Found.size();
        Found.resize(end + (to - from));
        for (std::size_t k = from; k < to; ++k) {
            Found[end] = b.Position[k];
            const bool near = (static_cast<std::size_t>(b.Node[k]) != i) & within(p, b.Position[k]);
            end += static_cast<std::size_t>(near && Linked(static_cast<int>(i), b.Node[k], p, b.Position[k]));
        }
        Found.resize(end);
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
            if (static_cast<std::size_t>(b.Node[k]) != i && within(p, b.Position[k]) &&
                Linked(static_cast<int>(i), b.Node[k], p, b.Position[k]))
                Found.push_back(b.Node[k]);
    }
};

// A dense grid over the bounding box, filled by a counting sort: linear in
// the nodes. The three cells of one row stand together, so each node scans
// three contiguous ranges.
class DenseGrid {
public:
    DenseGrid(std::span<const NodePosition> nodes, std::int64_t side, Stencil stencil, Cell low, std::int64_t rows,
              std::int64_t columns)
        : side_(side), stencil_(std::move(stencil)), low_(low), rows_(rows), columns_(columns),
          start_(static_cast<std::size_t>(rows * columns) + 1, 0)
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
        const std::int64_t top = std::max<std::int64_t>(row - stencil_.Rows, 0);
        const std::int64_t bottom = std::min<std::int64_t>(row + stencil_.Rows, rows_ - 1);
        for (std::int64_t r = top; r <= bottom; ++r) {
            const std::int64_t across = stencil_.ColumnsAt(r - row);
            const std::int64_t first = std::max<std::int64_t>(column - across, 0);
            const std::int64_t last = std::min<std::int64_t>(column + across, columns_ - 1);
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
    Stencil stencil_;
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
    SparseGrid(std::span<const NodePosition> nodes, std::int64_t side, Stencil stencil) : side_(side), stencil_(std::move(stencil))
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
        for (std::int64_t away = -stencil_.Rows; away <= stencil_.Rows; ++away) {
            const std::int64_t r = home.Row + away;
            const std::int64_t across = stencil_.ColumnsAt(away);
            const auto from = std::lower_bound(cells_.begin(), cells_.end(), Cell{r, home.Column - across}, Before);
            const auto to = std::upper_bound(from, cells_.end(), Cell{r, home.Column + across}, Before);
            sink(buckets_, static_cast<std::size_t>(from - cells_.begin()), static_cast<std::size_t>(to - cells_.begin()), i, p,
                 within);
        }
    }

    const Buckets& Nodes() const { return buckets_; }

private:
    static bool Before(const Cell& a, const Cell& b) { return a.Row < b.Row || (a.Row == b.Row && a.Column < b.Column); }
    Cell CellOf(const NodePosition& p) const { return {FloorDiv(p.Y, side_), FloorDiv(p.X, side_)}; }

    std::int64_t side_;
    Stencil stencil_;
    std::vector<Cell> cells_;
    Buckets buckets_;
};

// Queries run in cell order, so that nodes tested together are near in
// memory. Each query writes only its own node's count or list, so the
// queries are shared among threads in chunks of cells, taken as they come
// (a pile makes some far costlier than others), and the result does not
// depend on how many threads there are or which one answers which node.
constexpr std::int64_t ChunkOfQueries = 512;

// The links a count has found so far, shared by its threads, so that a
// count held to a most number of links stops soon after passing it: each
// query first asks whether it has, a check a node rather than a pair.
class LinkTally {
public:
    explicit LinkTally(std::size_t most) : most_(most) {}

    bool Passed() const { return passed_.load(std::memory_order_relaxed); }
    void Add(std::size_t links, std::size_t queries)
    {
        queries_.fetch_add(queries, std::memory_order_relaxed);
        if (total_.fetch_add(links, std::memory_order_relaxed) + links > most_)
            passed_.store(true, std::memory_order_relaxed);
    }
    std::size_t Queries() const { return queries_.load(std::memory_order_relaxed); }

private:
    std::size_t most_;
    std::atomic<std::size_t> total_{0};
    std::atomic<std::size_t> queries_{0};
    std::atomic<bool> passed_{false};
};

// A thread's part of the tally: it hands on its links a few thousand at a
// time, so that the threads seldom touch the shared count and a count past
// the most goes on for no more than that many links a thread.
class TallyShare {
public:
    explicit TallyShare(LinkTally& tally) : tally_(&tally) {}

    bool Passed() const { return tally_->Passed(); }
    void Counted(std::size_t links)
    {
        links_ += links;
        ++queries_;
        if (links_ >= HandedOnEvery)
            Done();
    }
    void Done()
    {
        tally_->Add(links_, queries_);
        links_ = 0;
        queries_ = 0;
    }

private:
    static constexpr std::size_t HandedOnEvery = 4096;
    LinkTally* tally_;
    std::size_t links_ = 0;
    std::size_t queries_ = 0;
};

using HeldOffsets = NeighbourSearch::HeldCount;

HeldOffsets HeldOutcome(std::vector<std::size_t> counts, const LinkTally& tally)
{
    HeldOffsets held{std::move(counts), tally.Passed(), tally.Queries()};
    if (!held.Passed)
        for (std::size_t i = 0; i + 1 < held.Offsets.size(); ++i)
            held.Offsets[i + 1] += held.Offsets[i];
    return held;
}

// The unit disk's counts and lists: every pair in range is linked.
template <class Grid>
HeldOffsets CountIn(const Grid& grid, const RangeCheck& within, std::size_t most, const WorkStop* stop)
{
    const Buckets& b = grid.Nodes();
    std::vector<std::size_t> offsets(b.Node.size() + 1, 0);
    const auto queries = static_cast<std::int64_t>(b.Node.size());
    LinkTally tally(most);
#pragma omp parallel
    {
        TallyShare share(tally);
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, ChunkOfQueries)
        for (std::int64_t k = 0; k < queries; ++k) {
            if (share.Passed() || poll.Stopped(k))
                continue;
            const auto at = static_cast<std::size_t>(k);
            const auto node = static_cast<std::size_t>(b.Node[at]);
            CountSink sink;
            grid.Neighbours(node, b.Position[at], within, sink);
            offsets[node + 1] = sink.Count;
            share.Counted(sink.Count);
        }
        share.Done();
    }
    ThrowIfStopped(stop);
    return HeldOutcome(std::move(offsets), tally);
}

// Writes every node's list straight into place: no intermediate copy.
template <class Grid>
NeighbourLists FillIn(const Grid& grid, const RangeCheck& within, std::vector<std::size_t> offsets,
                      const WorkStop* stop)
{
    const Buckets& b = grid.Nodes();
    NeighbourLists lists;
    lists.Ids.resize(offsets.back());
    lists.Offsets = std::move(offsets);
    const auto queries = static_cast<std::int64_t>(b.Node.size());
#pragma omp parallel
    {
        ListSink<EveryPair> sink{EveryPair{}, {}};
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, ChunkOfQueries)
        for (std::int64_t k = 0; k < queries; ++k) {
            if (poll.Stopped(k))
                continue;
            const auto at = static_cast<std::size_t>(k);
            const auto node = static_cast<std::size_t>(b.Node[at]);
            grid.Neighbours(node, b.Position[at], within, sink);
            std::sort(sink.Found.begin(), sink.Found.end());
            std::copy(sink.Found.begin(), sink.Found.end(), lists.Ids.begin() + static_cast<std::ptrdiff_t>(lists.Offsets[node]));
            sink.Found.clear();
        }
    }
    ThrowIfStopped(stop);
    return lists;
}

// A model's pairs, each decided once: every pair is drawn once per pass
// rather than from both ends. In whole numbers where the
// coordinates and the rule's thresholds allow it...
struct WholeModelPairs {
    const LinkRule& Rule;
    std::uint64_t ReachLimit;  // a squared distance below it is within the reach
    bool operator()(int i, int j, const NodePosition& p, const NodePosition& q) const
    {
        const std::int64_t dx = std::int64_t{p.X} - q.X;
        const std::int64_t dy = std::int64_t{p.Y} - q.Y;
        const auto d = static_cast<std::uint64_t>(dx * dx + dy * dy);
        return d < ReachLimit && Rule.LinksWhole(i, j, d);
    }
};

// ... the same for nodes of their own ranges under a disk: linked below the
// smaller of the two nodes' whole limits ...
struct WholeNodeRangePairs {
    const std::vector<std::uint64_t>& Limits;
    std::uint64_t ReachLimit;
    bool operator()(int i, int j, const NodePosition& p, const NodePosition& q) const
    {
        const std::int64_t dx = std::int64_t{p.X} - q.X;
        const std::int64_t dy = std::int64_t{p.Y} - q.Y;
        const auto d = static_cast<std::uint64_t>(dx * dx + dy * dy);
        return d < ReachLimit && d < std::min(Limits[static_cast<std::size_t>(i)], Limits[static_cast<std::size_t>(j)]);
    }
};

// ... and exactly, in long double, for any coordinates: also the filter of
// the queries about one node, which see each pair from their own end.
struct ExactModelPairs {
    const LinkRule& Rule;
    RangeCheck Within;
    bool operator()(int i, int j, const NodePosition& p, const NodePosition& q) const
    {
        return Within(p, q) && Rule.Links(i, j, SquaredDistance(p.X, p.Y, q.X, q.Y));
    }
};

// A pair is decided from the end that comes first in cell order: the other
// end's query skips it with the bounds of its ranges, not a test per pair.
template <class Decide, class Visit>
struct FirstEndSink {
    const Decide& Linked;
    Visit& Found;
    std::size_t Bucket;  // where the query's own node stands in cell order
    void operator()(const Buckets& b, std::size_t from, std::size_t to, std::size_t i, const NodePosition& p, const RangeCheck&)
    {
        const int self = static_cast<int>(i);
        for (std::size_t k = std::max(from, Bucket + 1); k < to; ++k)
            if (Linked(self, b.Node[k], p, b.Position[k]))
                Found(self, b.Node[k]);
    }
};

// Shows each linked pair (i, j) once to `visit`, of which each thread has a
// copy: visit(i, j) for the pairs its queries find, visit.EndQuery() after
// each query, then visit.Done(). Queries stop once visit.Stopped(), and
// once `stop` is requested, which is then thrown after them.
template <class Grid, class Decide, class Visit>
void ForEachModelLink(const Grid& grid, const RangeCheck& within, const Decide& linked, const Visit& visit,
                      const WorkStop* stop)
{
    const Buckets& b = grid.Nodes();
    const auto queries = static_cast<std::int64_t>(b.Node.size());
#pragma omp parallel
    {
        Visit mine = visit;
        StopPoll poll(stop);
#pragma omp for schedule(dynamic, ChunkOfQueries)
        for (std::int64_t k = 0; k < queries; ++k) {
            if (mine.Stopped() || poll.Stopped(k))
                continue;
            const auto at = static_cast<std::size_t>(k);
            FirstEndSink<Decide, Visit> sink{linked, mine, at};
            grid.Neighbours(static_cast<std::size_t>(b.Node[at]), b.Position[at], within, sink);
            mine.EndQuery();
        }
        mine.Done();
    }
    ThrowIfStopped(stop);
}

template <class T>
T TakeNext(T& counter)
{
    return std::atomic_ref<T>(counter).fetch_add(1, std::memory_order_relaxed);
}

using Pair = std::pair<int, int>;

// The pairs a count found, kept for the lists up to a number of them: past
// it they are dropped, and the lists search again.
class KeptPairs {
public:
    explicit KeptPairs(std::size_t most) : most_(most) {}

    bool Dropped() const { return dropped_.load(std::memory_order_relaxed); }
    // Called by each thread once, with all it kept.
    void Add(std::vector<std::vector<Pair>> blocks)
    {
        const std::lock_guard lock(mutex_);
        for (std::vector<Pair>& block : blocks) {
            kept_ += block.size();
            blocks_.push_back(std::move(block));
        }
        if (Dropped() || kept_ > most_) {
            dropped_ = true;
            blocks_.clear();
        }
    }
    // Whether a thread holding `holding` pairs may keep one more: the
    // threads take room for them together, a batch at a time.
    bool Room(std::size_t holding)
    {
        if (Dropped())
            return false;
        constexpr std::size_t batch = 1024;
        return holding % batch != 0 || taken_.fetch_add(batch, std::memory_order_relaxed) + batch <= most_;
    }
    void Drop() { dropped_ = true; }
    const std::vector<std::vector<Pair>>& Blocks() const { return blocks_; }

private:
    std::size_t most_;
    std::size_t kept_ = 0;
    std::atomic<std::size_t> taken_{0};
    std::atomic<bool> dropped_{false};
    std::mutex mutex_;
    std::vector<std::vector<Pair>> blocks_;
};

// Counts each pair at both ends (offsets[node + 1]) into the tally, and
// keeps it if asked, in blocks of a fixed size: a growing array would take
// up to twice the room.
struct CountEnds {
    static constexpr std::size_t Block = std::size_t{1} << 16;

    std::vector<std::size_t>* Offsets;
    TallyShare Share;
    KeptPairs* Kept = nullptr;
    std::vector<std::vector<Pair>> Mine;
    std::size_t Holding = 0;
    // The query's own node is the first of all its pairs: its count is added once a query.
    int Current = -1;
    std::size_t Own = 0;

    bool Stopped() const { return Share.Passed(); }

    void AddOwn()
    {
        if (Own != 0)
            std::atomic_ref<std::size_t>((*Offsets)[static_cast<std::size_t>(Current) + 1]).fetch_add(Own, std::memory_order_relaxed);
        Own = 0;
    }

    void operator()(int i, int j)
    {
        if (i != Current) {
            AddOwn();
            Current = i;
        }
        ++Own;
        TakeNext((*Offsets)[static_cast<std::size_t>(j) + 1]);
        if (Kept == nullptr)
            return;
        if (!Kept->Room(Holding)) {
            Kept->Drop();
            Mine.clear();
            return;
        }
        if (Mine.empty() || Mine.back().size() == Block) {
            Mine.emplace_back();
            Mine.back().reserve(Block);
        }
        Mine.back().emplace_back(i, j);
        ++Holding;
    }
    // Each pair found is a link at both of its ends.
    void EndQuery()
    {
        Share.Counted(2 * Own);
        AddOwn();
    }
    void Done()
    {
        AddOwn();
        Share.Done();
        if (Kept != nullptr)
            Kept->Add(std::move(Mine));
    }
};

// Writes each pair into both lists, at the next free place of each.
struct PlaceEnds {
    std::vector<int>* Ids;
    std::vector<std::size_t>* Next;

    void operator()(int i, int j)
    {
        (*Ids)[TakeNext((*Next)[static_cast<std::size_t>(i)])] = j;
        (*Ids)[TakeNext((*Next)[static_cast<std::size_t>(j)])] = i;
    }
    bool Stopped() const { return false; }
    void EndQuery() {}
    void Done() {}
};

template <class Grid, class Decide>
HeldOffsets CountModelLinks(const Grid& grid, const RangeCheck& within, const Decide& linked, std::size_t most,
                            const WorkStop* stop, KeptPairs* kept = nullptr)
{
    std::vector<std::size_t> counts(grid.Nodes().Node.size() + 1, 0);
    LinkTally tally(most);
    ForEachModelLink(grid, within, linked, CountEnds{&counts, TallyShare(tally), kept, {}, 0, -1, 0}, stop);
    return HeldOutcome(std::move(counts), tally);
}

// The pairs land in each list in whatever order the threads bring them; the
// lists are sorted after, so they come out the same for any thread count.
template <class Place>
NeighbourLists PlacedLists(std::vector<std::size_t> offsets, const Place& place, const WorkStop* stop)
{
    NeighbourLists lists;
    lists.Ids.resize(offsets.back());
    lists.Offsets = std::move(offsets);
    std::vector<std::size_t> next(lists.Offsets.begin(), lists.Offsets.end() - 1);
    place(PlaceEnds{&lists.Ids, &next});
    ThrowIfStopped(stop);
    const auto nodes = static_cast<std::int64_t>(next.size());
    StopPoll poll(stop);
#pragma omp parallel for schedule(static) firstprivate(poll)
    for (std::int64_t i = 0; i < nodes; ++i) {
        if (poll.Stopped(i))
            continue;
        const auto node = static_cast<std::size_t>(i);
        std::sort(lists.Ids.begin() + static_cast<std::ptrdiff_t>(lists.Offsets[node]),
                  lists.Ids.begin() + static_cast<std::ptrdiff_t>(lists.Offsets[node + 1]));
    }
    ThrowIfStopped(stop);
    return lists;
}

template <class Grid, class Decide>
NeighbourLists FillModelLinks(const Grid& grid, const RangeCheck& within, const Decide& linked,
                              std::vector<std::size_t> offsets, const WorkStop* stop)
{
    return PlacedLists(
        std::move(offsets), [&](const PlaceEnds& ends) { ForEachModelLink(grid, within, linked, ends, stop); }, stop);
}

NeighbourLists KeptLists(const KeptPairs& kept, std::vector<std::size_t> offsets, const WorkStop* stop)
{
    return PlacedLists(
        std::move(offsets),
        [&kept](PlaceEnds ends) {
            const auto blocks = static_cast<std::int64_t>(kept.Blocks().size());
#pragma omp parallel for schedule(dynamic, 1) firstprivate(ends)
            for (std::int64_t k = 0; k < blocks; ++k)
                for (const auto& [i, j] : kept.Blocks()[static_cast<std::size_t>(k)])
                    ends(i, j);
        },
        stop);
}

// The count and the lists of a model's links, drawing each pair once when
// the pairs found by the count can be kept within `keepBytes`; none when
// there are more than `most`.
template <class Grid, class Decide>
NeighbourSearch::HeldLists CountedModelLinks(const Grid& grid, const RangeCheck& within, const Decide& linked,
                                             std::size_t most, std::size_t keepBytes, const WorkStop* stop)
{
    KeptPairs kept(keepBytes / sizeof(Pair));
    HeldOffsets counted = CountModelLinks(grid, within, linked, most, stop, &kept);
    if (counted.Passed)
        return {std::nullopt, counted.NodesCounted};
    if (kept.Dropped())
        return {FillModelLinks(grid, within, linked, std::move(counted.Offsets), stop), counted.NodesCounted};
    return {KeptLists(kept, std::move(counted.Offsets), stop), counted.NodesCounted};
}

}  // namespace

struct NeighbourSearch::Grid {
    std::variant<std::monostate, DenseGrid, SparseGrid> Cells;
    bool SmallCoordinates = true;
    // Absent for the unit disk, whose every pair in range is linked.
    std::optional<LinkRule> Rule;

    // Runs `work` with the pairs' filter of this search, reaching `reach`.
    template <class Work>
    decltype(auto) WithFilter(double reach, Work&& work) const
    {
        if (Rule)
            return work(ExactModelPairs{*Rule, RangeCheck(reach, SmallCoordinates)});
        return work(EveryPair{});
    }

    // Runs `work` with the decision of a model's pairs, whole where it can be.
    template <class Work>
    decltype(auto) WithModelDecision(double reach, Work&& work) const
    {
        const WithinRange within(reach);
        if (SmallCoordinates && within.Integer() && Rule->WholeLimits())
            return work(WholeModelPairs{*Rule, within.Limit()});
        if (SmallCoordinates && within.Integer() && !Rule->NodeWholeLimits().empty())
            return work(WholeNodeRangePairs{Rule->NodeWholeLimits(), within.Limit()});
        return work(ExactModelPairs{*Rule, RangeCheck(reach, SmallCoordinates)});
    }

    void Place(std::span<const NodePosition> nodes, std::int64_t side, const Stencil& stencil)
    {
        SmallCoordinates = ::SmallCoordinates(nodes);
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
            Cells.emplace<DenseGrid>(nodes, side, stencil, low, rows, columns);
        else
            Cells.emplace<SparseGrid>(nodes, side, stencil);
    }
};

namespace {

// Whether the model links every pair within one range, as the unit disk does.
bool LinksEveryPairInRange(const LinkModel& links)
{
    return (links.Model == LinkModel::Kind::UnitDisk || links.Model == LinkModel::Kind::Ranges) && !links.HasNodeRanges();
}

}  // namespace

NeighbourSearch::NeighbourSearch(std::span<const NodePosition> nodes, double range, const LinkModel& links)
    : nodes_(nodes), range_(LinkReach(links, range)), grid_(std::make_unique<Grid>())
{
    // Nodes of their own ranges: the cells and the reach are the largest range's.
    std::vector<double> nodeRanges = NodeRanges(links, nodes, range);
    double cellRange = range;
    if (!nodeRanges.empty()) {
        cellRange = *std::max_element(nodeRanges.begin(), nodeRanges.end());
        range_ = PairReach(links, cellRange);
    }
    if (!LinksEveryPairInRange(links))
        grid_->Rule.emplace(links, range, std::move(nodeRanges));
    if (nodes.empty())
        return;
    const std::int64_t side = CellSideFor(cellRange, range_);
    grid_->Place(nodes, side, StencilFor(range_, side));
}

NeighbourSearch::NeighbourSearch(std::span<const NodePosition> nodes, double range)
    : nodes_(nodes), range_(range), grid_(std::make_unique<Grid>())
{
    if (!nodes.empty())
        grid_->Place(nodes, CellSide(range), Stencil{});
}

NeighbourSearch::~NeighbourSearch() = default;

std::vector<std::size_t> NeighbourSearch::CountLinks() const { return CountLinks(SIZE_MAX).Offsets; }

NeighbourSearch::HeldCount NeighbourSearch::CountLinks(std::size_t most) const
{
    return std::visit(
        [&](const auto& cells) -> HeldOffsets {
            if constexpr (std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>)
                return {{0}, false, 0};
            else if (grid_->Rule)
                return grid_->WithModelDecision(range_, [&](const auto& linked) {
                    return CountModelLinks(cells, RangeCheck(range_, grid_->SmallCoordinates), linked, most, stop_);
                });
            else
                return CountIn(cells, RangeCheck(range_, grid_->SmallCoordinates), most, stop_);
        },
        grid_->Cells);
}

NeighbourSearch::HeldLists NeighbourSearch::CountedLists(std::size_t mostLinks, std::size_t keepBytes) const
{
    if (!grid_->Rule || std::holds_alternative<std::monostate>(grid_->Cells)) {
        HeldOffsets counted = CountLinks(mostLinks);
        if (counted.Passed)
            return {std::nullopt, counted.NodesCounted};
        return {Lists(std::move(counted.Offsets)), counted.NodesCounted};
    }
    return std::visit(
        [&](const auto& cells) -> HeldLists {
            if constexpr (std::is_same_v<std::decay_t<decltype(cells)>, std::monostate>)
                return {};
            else
                return grid_->WithModelDecision(range_, [&](const auto& linked) {
                    return CountedModelLinks(cells, RangeCheck(range_, grid_->SmallCoordinates), linked, mostLinks,
                                             keepBytes, stop_);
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
            else if (grid_->Rule)
                return grid_->WithModelDecision(range_, [&](const auto& linked) {
                    return FillModelLinks(cells, RangeCheck(range_, grid_->SmallCoordinates), linked, std::move(offsets),
                                          stop_);
                });
            else
                return FillIn(cells, RangeCheck(range_, grid_->SmallCoordinates), std::move(offsets), stop_);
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
                grid_->WithFilter(range_, [&](const auto& linked) {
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
                grid_->WithFilter(range_, [&](const auto& linked) {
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
    const LinkRule rule(links, range, NodeRanges(links, nodes, range));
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
