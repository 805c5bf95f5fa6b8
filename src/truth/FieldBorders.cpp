#include "truth/FieldBorders.h"

#include "scene/EdgeDistance.h"
#include "scene/MaskDistance.h"
#include "scene/MaskRegions.h"
#include "scene/SceneEdges.h"
#include "scene/WideUnsigned.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <variant>

namespace {

// --- A polygon's reference: its whole pixel inside farthest from its edge.

// The squared distance from a pixel to the nearest side, a fraction of whole
// numbers, so that equal distances compare equal.
SquaredDistance SquaredDistanceToSides(const PolygonShape& polygon, const NodePosition& pixel)
{
    const std::vector<NodePosition>& v = polygon.Vertices;
    SquaredDistance best{std::numeric_limits<UInt128>::max(), 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const SquaredDistance side = SegmentSquaredDistance({v[i], v[(i + 1) % v.size()]}, pixel);
        if (WideUnsigned::Product(side.Numerator, best.Denominator) < WideUnsigned::Product(best.Numerator, side.Denominator))
            best = side;
    }
    return best;
}

// -1, 0 or 1 as a / b is below, equal to or above c / d.
int CompareFractions(const SquaredDistance& a, const SquaredDistance& b)
{
    const WideUnsigned left = WideUnsigned::Product(a.Numerator, b.Denominator);
    const WideUnsigned right = WideUnsigned::Product(b.Numerator, a.Denominator);
    return left < right ? -1 : (right < left ? 1 : 0);
}

// A square of pixels, clipped to the box of pixels that may lie inside,
// and the most any of its pixels can lie from the polygon's edge.
struct Cell {
    std::int64_t X0, Y0, X1, Y1;
    std::int64_t Side;
    long double Bound;

    friend bool operator<(const Cell& a, const Cell& b) { return a.Bound < b.Bound; }
};

// The polygon in doubled coordinates, so that the centre of any block of
// pixels is a whole point and its side of the edge is decided exactly.
class DoubledPolygon {
public:
    explicit DoubledPolygon(const PolygonShape& polygon)
    {
        for (const NodePosition& p : polygon.Vertices)
            points_.push_back({2 * std::int64_t{p.X}, 2 * std::int64_t{p.Y}});
    }

    // Positive inside, negative outside, in pixels; an upper bound on the
    // signed distance of every point within `reach` of (x / 2, y / 2) is
    // this plus reach, for the signed distance changes no faster than the point.
    long double SignedDistance(std::int64_t x, std::int64_t y) const
    {
        long double nearest = std::numeric_limits<long double>::infinity();
        bool inside = false;
        const std::size_t n = points_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point& a = points_[i];
            const Point& b = points_[(i + 1) % n];
            nearest = std::min(nearest, DistanceToSide(a, b, x, y));
            if ((a.Y > y) != (b.Y > y) && (Turn(a, b, x, y) > 0) == (b.Y > a.Y))
                inside = !inside;
        }
        return (inside ? nearest : -nearest) / 2.0L;
    }

private:
    struct Point {
        std::int64_t X, Y;
    };

    static Int128 Turn(const Point& a, const Point& b, std::int64_t x, std::int64_t y)
    {
        return Int128{b.X - a.X} * (y - a.Y) - Int128{b.Y - a.Y} * (x - a.X);
    }

    static long double DistanceToSide(const Point& a, const Point& b, std::int64_t x, std::int64_t y)
    {
        const long double dx = static_cast<long double>(b.X - a.X), dy = static_cast<long double>(b.Y - a.Y);
        const long double vx = static_cast<long double>(x - a.X), vy = static_cast<long double>(y - a.Y);
        const long double length = dx * dx + dy * dy;
        const long double t = length == 0.0L ? 0.0L : std::clamp((vx * dx + vy * dy) / length, 0.0L, 1.0L);
        return std::hypot(vx - t * dx, vy - t * dy);
    }

    std::vector<Point> points_;
};

// Whether pixel a comes before pixel b in raster order.
bool RasterBefore(const NodePosition& a, const NodePosition& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; }

// Branch and bound over squares of pixels, the most promising first, down to
// single pixels, each decided exactly: the pixels of a large polygon far from
// the best found are never visited one by one.
NodePosition PolygonReference(const PolygonShape& polygon)
{
    const std::vector<NodePosition>& v = polygon.Vertices;
    if (v.empty())
        return {};
    const auto [minX, maxX] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.X < b.X; });
    const auto [minY, maxY] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.Y < b.Y; });
    // A pixel strictly inside lies strictly within the vertices' box.
    const std::int64_t left = std::int64_t{minX->X} + 1, right = std::int64_t{maxX->X} - 1;
    const std::int64_t top = std::int64_t{minY->Y} + 1, bottom = std::int64_t{maxY->Y} - 1;
    const DoubledPolygon doubled(polygon);
    auto cellOf = [&](std::int64_t x0, std::int64_t y0, std::int64_t side) {
        const std::int64_t x1 = std::min(x0 + side - 1, right), y1 = std::min(y0 + side - 1, bottom);
        const long double reach = std::hypot(static_cast<long double>(x1 - x0), static_cast<long double>(y1 - y0)) / 2.0L;
        const long double bound = doubled.SignedDistance(x0 + x1, y0 + y1) + reach;
        // Widened past any rounding, so that no cell that may hold the best pixel is dropped.
        return Cell{x0, y0, x1, y1, side, bound + 1e-9L * (1.0L + std::fabs(bound))};
    };

    std::optional<NodePosition> best;
    SquaredDistance bestSquared{};
    long double bestDistance = 0.0L;
    std::priority_queue<Cell> cells;
    if (left <= right && top <= bottom) {
        std::int64_t side = 1;
        while (side < std::max(right - left, bottom - top) + 1)
            side *= 2;
        cells.push(cellOf(left, top, side));
    }
    while (!cells.empty()) {
        const Cell cell = cells.top();
        cells.pop();
        if (best && cell.Bound < bestDistance)
            break;  // every cell left is bounded below the best pixel
        if (cell.Side == 1) {
            const NodePosition pixel{static_cast<int>(cell.X0), static_cast<int>(cell.Y0)};
            if (!polygon.Contains(pixel) || polygon.OnEdge(pixel))
                continue;
            const SquaredDistance squared = SquaredDistanceToSides(polygon, pixel);
            const int order = best ? CompareFractions(squared, bestSquared) : 1;
            if (order > 0 || (order == 0 && RasterBefore(pixel, *best))) {
                best = pixel;
                bestSquared = squared;
                bestDistance = std::sqrt(static_cast<long double>(squared.Numerator) /
                                         static_cast<long double>(squared.Denominator));
            }
            continue;
        }
        const std::int64_t half = cell.Side / 2;
        for (const std::int64_t y0 : {cell.Y0, cell.Y0 + half})
            for (const std::int64_t x0 : {cell.X0, cell.X0 + half})
                if (x0 <= cell.X1 && y0 <= cell.Y1)
                    cells.push(cellOf(x0, y0, half));
    }
    // A sliver with no whole pixel inside winds around its first vertex.
    return best.value_or(v.front());
}

// --- A floor plan's references: each region's black pixel farthest from any other.

// The squared distance to the nearest pixel off the image, straight out
// through the nearest side of it.
std::uint64_t SquaredToOffTheImage(const SceneMask& mask, int x, int y)
{
    const std::int64_t out = std::min({std::int64_t{x} + 1, std::int64_t{mask.Width} - x, std::int64_t{y} + 1,
                                       std::int64_t{mask.Height} - y});
    return static_cast<std::uint64_t>(out * out);
}

std::vector<NodePosition> MaskReferences(const SceneMask& mask, const MaskRegions& regions)
{
    SceneMask inverted;
    inverted.Width = mask.Width;
    inverted.Height = mask.Height;
    inverted.Black.resize(mask.Black.size());
    std::transform(mask.Black.begin(), mask.Black.end(), inverted.Black.begin(),
                   [](std::uint8_t black) { return static_cast<std::uint8_t>(black == 0 ? 1 : 0); });
    const MaskDistance white(inverted);
    std::vector<NodePosition> farthest(static_cast<std::size_t>(regions.Count()));
    std::vector<std::uint64_t> held(farthest.size(), 0);
    // Runs in raster order: of pixels at the same depth, the first is kept.
    for (const MaskRegions::Run& run : regions.Runs()) {
        const auto region = static_cast<std::size_t>(run.Region);
        for (int x = run.X0; x <= run.X1; ++x) {
            const std::uint64_t depth = std::min(white.SquaredAt({x, run.Y}), SquaredToOffTheImage(mask, x, run.Y));
            if (depth > held[region]) {
                held[region] = depth;
                farthest[region] = {x, run.Y};
            }
        }
    }
    return farthest;
}

// --- The nearest border.

// As SceneEdges reads distances: this close are one distance.
long double TieMargin(long double distance) { return 1e-9L * std::max(1.0L, distance); }

bool InMask(const SceneMask& mask, const NodePosition& p)
{
    return p.X >= 0 && p.Y >= 0 && p.X < mask.Width && p.Y < mask.Height;
}

std::int64_t WholeSquareRoot(std::uint64_t n)
{
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(n)));
    while (root > 0 && static_cast<std::uint64_t>(root) * static_cast<std::uint64_t>(root) > n)
        --root;
    while (static_cast<std::uint64_t>(root + 1) * static_cast<std::uint64_t>(root + 1) <= n)
        ++root;
    return root;
}

// Of the black pixels exactly sqrt(squared) away, the lowest region: the
// lattice points on that circle are few, and found one column at a time.
int LowestRegionAt(const MaskRegions& regions, const NodePosition& p, std::uint64_t squared)
{
    int lowest = std::numeric_limits<int>::max();
    const std::int64_t reach = WholeSquareRoot(squared);
    for (std::int64_t dx = 0; dx <= reach; ++dx) {
        const std::uint64_t rest = squared - static_cast<std::uint64_t>(dx * dx);
        const std::int64_t dy = WholeSquareRoot(rest);
        if (static_cast<std::uint64_t>(dy * dy) != rest)
            continue;
        for (const std::int64_t sx : {dx, -dx})
            for (const std::int64_t sy : {dy, -dy}) {
                const std::int64_t x = p.X + sx, y = p.Y + sy;
                if (x < 0 || y < 0 || x > std::numeric_limits<int>::max() || y > std::numeric_limits<int>::max())
                    continue;
                const int region = regions.Region({static_cast<int>(x), static_cast<int>(y)});
                if (region != MaskRegions::None)
                    lowest = std::min(lowest, region);
            }
    }
    return lowest;
}

// Below these, starting the threads costs more than the work they share.
constexpr std::int64_t ObstaclesWorthSharing = 16;
constexpr std::int64_t PositionsWorthSharing = 1024;

Scene EdgesSceneOf(const FieldTruth& field)
{
    if (field.Geometry)
        return *field.Geometry;
    Scene plain;
    plain.Width = field.Width;
    plain.Height = field.Height;
    return plain;
}

}  // namespace

std::string_view BorderKindName(BorderKind kind)
{
    switch (kind) {
    case BorderKind::Edge:
        return "edge";
    case BorderKind::Circle:
        return "circle";
    case BorderKind::Polygon:
        return "polygon";
    case BorderKind::MaskRegion:
        return "mask";
    }
    return "edge";
}

struct FieldBorders::Index {
    // Cells one range wide: the nodes asked about lie near a border.
    explicit Index(const FieldTruth& field) : Edges(EdgesSceneOf(field), field.Holes, field.Range) {}

    int Nearest(const NodePosition& p) const
    {
        const NearestBorder byEdge = Edges.Nearest(p);
        if (!Black || !InMask(*Mask, p))
            return byEdge.Border;
        const std::uint64_t squared = Black->SquaredAt(p);
        if (squared == MaskDistance::NoBlack)
            return byEdge.Border;
        const long double held = byEdge.Distance;
        // A tie goes to the vector border, whose number is the lower.
        if (!(std::sqrt(static_cast<long double>(squared)) < held - TieMargin(held)))
            return byEdge.Border;
        return FirstRegion + LowestRegionAt(*Regions, p, squared);
    }

    SceneEdges Edges;
    std::shared_ptr<const SceneMask> Mask;
    std::optional<MaskDistance> Black;
    std::optional<MaskRegions> Regions;
    int FirstRegion = 0;
};

FieldBorders::FieldBorders(const FieldTruth& field)
{
    borders_.push_back({0, BorderKind::Edge, {field.Width / 2, field.Height / 2}});
    if (field.Geometry) {
        const std::vector<Obstacle>& obstacles = field.Geometry->Obstacles;
        std::vector<FieldBorder> found(obstacles.size());
        const auto count = static_cast<std::int64_t>(obstacles.size());
        // A polygon's reference costs by its size: the obstacles are dealt out as the threads free up.
        // A few are found sooner than the threads start.
#pragma omp parallel for schedule(dynamic) if (count >= ObstaclesWorthSharing)
        for (std::int64_t k = 0; k < count; ++k) {
            const Obstacle& obstacle = obstacles[static_cast<std::size_t>(k)];
            FieldBorder& border = found[static_cast<std::size_t>(k)];
            border.Id = static_cast<int>(k) + 1;
            if (const auto* circle = std::get_if<CircularHole>(&obstacle)) {
                border.Kind = BorderKind::Circle;
                border.Reference = {circle->CentreX, circle->CentreY};
            } else {
                border.Kind = BorderKind::Polygon;
                border.Reference = PolygonReference(std::get<PolygonShape>(obstacle));
            }
        }
        borders_.insert(borders_.end(), found.begin(), found.end());
    }
    for (const CircularHole& hole : field.Holes)
        borders_.push_back({static_cast<int>(borders_.size()), BorderKind::Circle, {hole.CentreX, hole.CentreY}});

    auto index = std::make_unique<Index>(field);
    if (field.Geometry && field.Geometry->Mask) {
        index->Mask = field.Geometry->Mask;
        index->Regions.emplace(*index->Mask);
        index->FirstRegion = static_cast<int>(borders_.size());
        for (const NodePosition& reference : MaskReferences(*index->Mask, *index->Regions))
            borders_.push_back({static_cast<int>(borders_.size()), BorderKind::MaskRegion, reference});
        index->Black.emplace(*index->Mask);
    }
    index_ = std::move(index);
}

FieldBorders::~FieldBorders() = default;
FieldBorders::FieldBorders(FieldBorders&&) noexcept = default;
FieldBorders& FieldBorders::operator=(FieldBorders&&) noexcept = default;

std::span<const FieldBorder> FieldBorders::Borders() const { return borders_; }

std::vector<int> FieldBorders::NearestOf(std::span<const NodePosition> positions) const
{
    std::vector<int> nearest(positions.size());
    const auto count = static_cast<std::int64_t>(positions.size());
#pragma omp parallel for schedule(static) if (count >= PositionsWorthSharing)
    for (std::int64_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        nearest[at] = index_->Nearest(positions[at]);
    }
    return nearest;
}
