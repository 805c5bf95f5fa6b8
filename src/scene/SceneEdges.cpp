/*
 * Indexes the borders of a scene in a uniform grid to answer whether one lies within a range and
 * which is nearest. The constructor gathers segments and circles, sizes the grid from their
 * bounds, then lists in each cell the edges that may pass through it. Near scans the block of
 * cells its range reaches, while Nearest widens in square rings until nothing unseen can win. An
 * edge is known by one number throughout, segments first and circles after them, so the two lists
 * must not change once the cells are filled.
 */
#include "scene/SceneEdges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace {

// Cells in all: a field of many ranges gets cells wider than the range
// rather than an index larger than its nodes.
constexpr double MaxCells = 4.0e6;

// Distances this close are one distance: far wider than the long double
// error, far narrower than any two distinct distances of pixel geometry
// that a field of sensible size produces.
long double TieMargin(long double distance) { return 1e-9L * std::max(1.0L, distance); }

void AddPolygon(const std::vector<NodePosition>& vertices, int border, auto& add)
{
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i)
        add(SegmentEdge{vertices[i], vertices[(i + 1) % n]}, border);
}

}  // namespace

SceneEdges::SceneEdges(const Scene& scene, std::span<const CircularHole> extraCircles, double cellSide)
{
    // The order is fixed: the grid needs the bounds of all edges, and filling needs the grid's
    // origin, cell side and counts.
    AddBorders(scene, extraCircles);
    LayOutGrid(cellSide);
    FillCells();
}

void SceneEdges::AddBorders(const Scene& scene, std::span<const CircularHole> extraCircles)
{
    auto addSegment = [&](SegmentEdge edge, int border) { segments_.push_back({edge, border}); };
    if (!scene.Outline.empty()) {
        AddPolygon(scene.Outline, 0, addSegment);
    } else {
        // The far sides run through the last pixel positions: a width of 400 puts the right side
        // at x = 399.
        const int right = scene.Width - 1;
        const int bottom = scene.Height - 1;
        AddPolygon({{0, 0}, {right, 0}, {right, bottom}, {0, bottom}}, 0, addSegment);
    }
    // Goes up once an obstacle, not once an edge, so all sides of a polygon share a number. With
    // two obstacles, the first extra circle is border 3.
    int border = 1;
    for (const Obstacle& obstacle : scene.Obstacles) {
        if (const auto* circle = std::get_if<CircularHole>(&obstacle))
            circles_.push_back({*circle, border});
        else
            AddPolygon(std::get<PolygonShape>(obstacle).Vertices, border, addSegment);
        ++border;
    }
    for (const CircularHole& circle : extraCircles)
        circles_.push_back({circle, border++});
}

void SceneEdges::LayOutGrid(double cellSide)
{
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    auto extend = [&](double x0, double y0, double x1, double y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    for (const Segment& s : segments_)
        extend(std::min(s.Edge.A.X, s.Edge.B.X), std::min(s.Edge.A.Y, s.Edge.B.Y), std::max(s.Edge.A.X, s.Edge.B.X),
               std::max(s.Edge.A.Y, s.Edge.B.Y));
    for (const Circle& c : circles_) {
        const double r = c.Edge.Radius;
        extend(c.Edge.CentreX - r, c.Edge.CentreY - r, c.Edge.CentreX + r, c.Edge.CentreY + r);
    }
    if (segments_.empty() && circles_.empty())
        return;
    const double width = maxX - minX + 1.0;
    const double height = maxY - minY + 1.0;
    // The last term caps the cell count by widening the cells: bounds of 40000 by 40000 need a
    // side of at least 20, so a cellSide of 5 becomes 20. The floor of 1 also keeps a zero or
    // negative cellSide from being used as a divisor.
    cell_ = std::max({cellSide, 1.0, std::sqrt(width * height / MaxCells)});
    originX_ = minX;
    originY_ = minY;
    // The extra column keeps the largest x inside the grid even when the width is a whole number
    // of cells.
    columns_ = static_cast<long long>(std::floor(width / cell_)) + 1;
    rows_ = static_cast<long long>(std::floor(height / cell_)) + 1;
}

// The cells the edge may pass through: conservative by a small margin, so
// that no rounding of a cell's bounds loses an edge from the cell it touches.
template <typename Visit> void SceneEdges::ForEachCellOf(std::uint32_t edge, Visit&& visit) const
{
    const double margin = 1e-6 * cell_;
    // Clamped, since the margin can push a bound just outside the grid.
    auto column = [&](double x) { return std::clamp<long long>(static_cast<long long>(std::floor((x - originX_) / cell_)), 0, columns_ - 1); };
    auto row = [&](double y) { return std::clamp<long long>(static_cast<long long>(std::floor((y - originY_) / cell_)), 0, rows_ - 1); };
    if (edge < segments_.size()) {
        const SegmentEdge& s = segments_[edge].Edge;
        const double ax = s.A.X, ay = s.A.Y, bx = s.B.X, by = s.B.Y;
        for (long long i = column(std::min(ax, bx) - margin); i <= column(std::max(ax, bx) + margin); ++i) {
            double y0 = std::min(ay, by);
            double y1 = std::max(ay, by);
            // A vertical segment keeps its whole y range, as the division by bx - ax below would
            // be by zero.
            if (ax != bx) {
                // The part of the segment over the column's slab of x.
                const double left = originX_ + static_cast<double>(i) * cell_ - margin;
                const double right = left + cell_ + 2.0 * margin;
                // The fractions along the segment at the slab's two sides, held to its ends.
                // Leaving out the margin, for (0,0)-(40,20) and the slab from x = 10 to 20 they
                // are 0.25 and 0.5, so only y from 5 to 10 is visited in that column. A segment
                // running leftwards gives them in reverse, hence the min and max after.
                double t0 = std::clamp((left - ax) / (bx - ax), 0.0, 1.0);
                double t1 = std::clamp((right - ax) / (bx - ax), 0.0, 1.0);
                const double ya = ay + t0 * (by - ay);
                const double yb = ay + t1 * (by - ay);
                y0 = std::min(ya, yb);
                y1 = std::max(ya, yb);
            }
            for (long long j = row(y0 - margin); j <= row(y1 + margin); ++j)
                visit(j * columns_ + i);
        }
        return;
    }
    const CircularHole& c = circles_[edge - segments_.size()].Edge;
    const double cx = c.CentreX, cy = c.CentreY, r = c.Radius;
    for (long long j = row(cy - r - margin); j <= row(cy + r + margin); ++j) {
        for (long long i = column(cx - r - margin); i <= column(cx + r + margin); ++i) {
            const double x0 = originX_ + static_cast<double>(i) * cell_ - margin;
            const double y0 = originY_ + static_cast<double>(j) * cell_ - margin;
            const double x1 = x0 + cell_ + 2.0 * margin;
            const double y1 = y0 + cell_ + 2.0 * margin;
            // Clamping the centre into the cell gives the cell's nearest point, at distance 0 when
            // the centre is inside; the farthest point is a corner. With a radius of 100 and cells
            // of 10, the centre's own cell reaches only about 14 away, so it is skipped: cells
            // wholly within the circle do not list it.
            const double nearX = std::clamp(cx, x0, x1) - cx;
            const double nearY = std::clamp(cy, y0, y1) - cy;
            const double farX = std::max(std::fabs(x0 - cx), std::fabs(x1 - cx));
            const double farY = std::max(std::fabs(y0 - cy), std::fabs(y1 - cy));
            // The circle passes through the cell when the cell has points on both sides of it.
            if (std::hypot(nearX, nearY) <= r + margin && std::hypot(farX, farY) >= r - margin)
                visit(j * columns_ + i);
        }
    }
}

void SceneEdges::FillCells()
{
    const std::size_t cells = static_cast<std::size_t>(columns_ * rows_);
    const auto edges = static_cast<std::uint32_t>(segments_.size() + circles_.size());
    cellStart_.assign(cells + 1, 0);
    // Both passes must visit exactly the same cells, or the second would write past a cell's share
    // of cellEdges_.
    for (std::uint32_t e = 0; e < edges; ++e)
        ForEachCellOf(e, [&](long long c) { ++cellStart_[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cellEdges_.resize(cellStart_[cells]);
    // The next free slot of each cell. It is a copy, because cellStart_ itself must keep the
    // starts for Cell.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t e = 0; e < edges; ++e)
        ForEachCellOf(e, [&](long long c) { cellEdges_[next[static_cast<std::size_t>(c)]++] = e; });
}

std::span<const std::uint32_t> SceneEdges::Cell(long long column, long long row) const
{
    // Column and row must already lie within the grid; the callers clip them, as nothing is
    // checked here.
    const auto c = static_cast<std::size_t>(row * columns_ + column);
    return std::span<const std::uint32_t>(cellEdges_).subspan(cellStart_[c], cellStart_[c + 1] - cellStart_[c]);
}

bool SceneEdges::EdgeCloserThan(std::uint32_t edge, const NodePosition& position, const ExactRange& range) const
{
    if (edge < segments_.size())
        return CloserThan(segments_[edge].Edge, position, range);
    return CloserThan(circles_[edge - segments_.size()].Edge, position, range);
}

bool SceneEdges::Near(const NodePosition& position, const ExactRange& range) const
{
    if (Empty())
        return false;
    const double reach = range.Value();
    // Written as a negation so that a NaN reach takes this path too. It also keeps huge or
    // infinite values out of the casts to long long below.
    if (!(reach < cell_ * static_cast<double>(columns_ + rows_)))
        return NearByEveryEdge(position, range);  // a range past the whole grid
    // With origin 0, cells of 10 and a reach of 10, a position at 25 looks at cells 1 to 3. Each
    // end is clipped on one side only: for a position too far off the grid the first passes the
    // last, and the loops do not run.
    auto first = [&](double at, double origin) {
        return std::max<long long>(static_cast<long long>(std::floor((at - reach - origin) / cell_)), 0);
    };
    auto last = [&](double at, double origin, long long count) {
        return std::min<long long>(static_cast<long long>(std::floor((at + reach - origin) / cell_)), count - 1);
    };
    const long long i0 = first(position.X, originX_), i1 = last(position.X, originX_, columns_);
    const long long j0 = first(position.Y, originY_), j1 = last(position.Y, originY_, rows_);
    for (long long j = j0; j <= j1; ++j) {
        for (long long i = i0; i <= i1; ++i) {
            for (const std::uint32_t edge : Cell(i, j)) {
                // An edge crossing several cells may be tested more than once, which costs time
                // but cannot change the answer.
                if (EdgeCloserThan(edge, position, range))
                    return true;
            }
        }
    }
    return false;
}

void SceneEdges::Consider(std::uint32_t edge, const NodePosition& position, NearestBorder& best, bool& found) const
{
    long double distance = 0.0L;
    int border = 0;
    if (edge < segments_.size()) {
        distance = EdgeDistance(segments_[edge].Edge, position);
        border = segments_[edge].Border;
    } else {
        distance = EdgeDistance(circles_[edge - segments_.size()].Edge, position);
        border = circles_[edge - segments_.size()].Border;
    }
    const long double held = best.Distance;
    // The found flag is needed for the first edge: best starts at infinity, where the margin is
    // infinite too, and their difference is NaN, which no distance compares below.
    const bool nearer = !found || distance < held - TieMargin(held);
    // Edges arrive in cell order, not border order, so a tie is settled by number here: at equal
    // distance, border 1 replaces a held border 3.
    const bool tiedLower = found && !nearer && distance <= held + TieMargin(held) && border < best.Border;
    if (nearer || tiedLower) {
        best = {static_cast<double>(distance), border};
        found = true;
    }
}

NearestBorder SceneEdges::Nearest(const NodePosition& position) const
{
    NearestBorder best{std::numeric_limits<double>::infinity(), 0};
    if (Empty())
        return best;
    bool found = false;
    // Not clamped: a position off the grid gets a cell number below 0 or past the last, and the
    // rings are counted from there.
    const auto ci = static_cast<long long>(std::floor((position.X - originX_) / cell_));
    const auto cj = static_cast<long long>(std::floor((position.Y - originY_) / cell_));
    auto visitRow = [&](long long j, long long from, long long to) {
        if (j < 0 || j >= rows_)
            return;
        for (long long i = std::max(from, 0LL); i <= std::min(to, columns_ - 1); ++i) {
            for (const std::uint32_t edge : Cell(i, j))
                Consider(edge, position, best, found);
        }
    };
    auto visitColumn = [&](long long i, long long from, long long to) {
        if (i < 0 || i >= columns_)
            return;
        for (long long j = std::max(from, 0LL); j <= std::min(to, rows_ - 1); ++j) {
            for (const std::uint32_t edge : Cell(i, j))
                Consider(edge, position, best, found);
        }
    };
    // Rings nearer than the grid are empty: start at the first that reaches it.
    const long long outside = std::max({0LL, -ci, -cj, ci - (columns_ - 1), cj - (rows_ - 1)});
    // The loop has no bound of its own. It ends by one of the two breaks, the second of which
    // holds once the rings cover the grid, whatever was found.
    for (long long k = outside;; ++k) {
        if (k > 0) {
            // Rings 0 to k - 1 are seen: every edge not met lies at least
            // k - 1 cells away, and none is left once they cover the grid.
            const long double seen = static_cast<long double>(k - 1) * static_cast<long double>(cell_);
            // The margin is added so that a tied border with a lower number in the next ring is
            // not missed. With cells of 10 and a best of 12, ring 2 is still visited, since 10 is
            // seen, and the search stops before ring 3, at 20.
            if (found && static_cast<long double>(best.Distance) + TieMargin(best.Distance) < seen)
                break;
            if (ci - (k - 1) <= 0 && cj - (k - 1) <= 0 && ci + (k - 1) >= columns_ - 1 && cj + (k - 1) >= rows_ - 1)
                break;
        }
        if (k == 0) {
            visitRow(cj, ci, ci);
            continue;
        }
        visitRow(cj - k, ci - k, ci + k);
        visitRow(cj + k, ci - k, ci + k);
        // The columns leave out the corners, which the two rows have covered: ring 1 is two rows
        // of three cells and two columns of one.
        visitColumn(ci - k, cj - k + 1, cj + k - 1);
        visitColumn(ci + k, cj - k + 1, cj + k - 1);
    }
    return best;
}

bool SceneEdges::NearByEveryEdge(const NodePosition& position, const ExactRange& range) const
{
    // Needs no grid, which is why Near can fall back on it for ranges past the grid.
    const auto edges = static_cast<std::uint32_t>(segments_.size() + circles_.size());
    for (std::uint32_t e = 0; e < edges; ++e) {
        if (EdgeCloserThan(e, position, range))
            return true;
    }
    return false;
}

NearestBorder SceneEdges::NearestByEveryEdge(const NodePosition& position) const
{
    NearestBorder best{std::numeric_limits<double>::infinity(), 0};
    bool found = false;
    const auto edges = static_cast<std::uint32_t>(segments_.size() + circles_.size());
    // Goes through Consider as Nearest does, so both apply the same tie rule.
    for (std::uint32_t e = 0; e < edges; ++e)
        Consider(e, position, best, found);
    return best;
}
