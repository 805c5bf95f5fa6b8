#include "RandomScenes.h"
#include "scene/EdgeDistance.h"
#include "scene/MaskDistance.h"
#include "scene/SceneEdges.h"
#include "truth/BorderBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <algorithm>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using Wide = Int128;

// --- Exact decisions at a range a double names, next to a distance it cannot.

struct ExactCase {
    const char* Name;
    std::variant<SegmentEdge, CircularHole> Edge;
    NodePosition Position;
    double Range;
    bool Closer;  // from the distance's digits, worked out to 50 places

    friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.Name; }
};

const ExactCase ExactCases[] = {
    // sqrt(2) = 1.41421356237309504880...: the double nearest is above it, the one below is under.
    {"EndAboveRootTwo", SegmentEdge{{0, 0}, {-3, 0}}, {1, 1}, 1.4142135623730951, true},
    {"EndBelowRootTwo", SegmentEdge{{0, 0}, {-3, 0}}, {1, 1}, 1.414213562373095, false},
    // 3 / sqrt(10) = 0.94868329805051379959...
    {"SideBelowItsDistance", SegmentEdge{{0, 0}, {3, 1}}, {0, 1}, 0.9486832980505138, false},
    {"SideAboveItsDistance", SegmentEdge{{0, 0}, {3, 1}}, {0, 1}, 0.9486832980505139, true},
    // sqrt(2) - 1 = 0.41421356237309504880...
    {"OutsideCircleBelow", CircularHole{0, 0, 1}, {1, 1}, 0.41421356237309503, false},
    {"OutsideCircleAbove", CircularHole{0, 0, 1}, {1, 1}, 0.4142135623730951, true},
    // sqrt(50) - 5 = 2.07106781186547524400...
    {"FartherOutsideBelow", CircularHole{0, 0, 5}, {1, 7}, 2.071067811865475, false},
    {"FartherOutsideAbove", CircularHole{0, 0, 5}, {1, 7}, 2.0710678118654755, true},
    // 10 - sqrt(50) = 2.92893218813452475599...
    {"InsideCircleAbove", CircularHole{0, 0, 10}, {1, 7}, 2.928932188134525, true},
    {"InsideCircleBelow", CircularHole{0, 0, 10}, {1, 7}, 2.9289321881345245, false},
    // Whole distances: the range itself is not below it.
    {"SideAtTheRange", SegmentEdge{{0, 0}, {10, 0}}, {3, 4}, 4.0, false},
    {"SideJustInside", SegmentEdge{{0, 0}, {10, 0}}, {3, 4}, 4.000000000000001, true},
    {"OutsideCircleAtTheRange", CircularHole{0, 0, 2}, {3, 4}, 3.0, false},
    {"InsideCircleAtTheRange", CircularHole{0, 0, 8}, {3, 4}, 3.0, false},
    {"AtTheCentreRadiusAway", CircularHole{3, 10, 3}, {3, 10}, 3.0, false},
    {"NextToTheCentreRadiusAway", CircularHole{3, 10, 3}, {3, 11}, 3.0, true},
    {"InsideCircleJustInside", CircularHole{0, 0, 8}, {3, 4}, 3.0000000000000004, true},
    // On the edge, any range above zero holds it, zero does not.
    {"OnTheSideTinyRange", SegmentEdge{{0, 0}, {10, 5}}, {4, 2}, 1e-300, true},
    {"OnTheSideNoRange", SegmentEdge{{0, 0}, {10, 5}}, {4, 2}, 0.0, false},
    {"OnTheCircleTinyRange", CircularHole{0, 0, 5}, {3, 4}, 1e-300, true},
    {"NearTheCircleTinyRange", CircularHole{0, 0, 5}, {3, 5}, 1e-300, false},
    {"FarAwayHugeRange", SegmentEdge{{0, 0}, {1, 0}}, {1 << 29, 1 << 29}, 1e12, true},
    {"PointSegment", SegmentEdge{{2, 2}, {2, 2}}, {5, 6}, 5.0, false},
};

class ExactDecision : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactDecision, AtRangesNextToTheDistance)
{
    const ExactCase& c = GetParam();
    const ExactRange range(c.Range);
    std::visit([&](const auto& edge) { EXPECT_EQ(CloserThan(edge, c.Position, range), c.Closer); }, c.Edge);
}

INSTANTIATE_TEST_SUITE_P(Edges, ExactDecision, testing::ValuesIn(ExactCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// --- The band of whole scenes against every edge, in whole numbers.

// A range as the fraction Numerator / Denominator, so that the reference
// decides "below the range" with products of whole numbers alone.
struct FractionRange {
    Wide Numerator;
    Wide Denominator;
    double Value() const { return static_cast<double>(Numerator) / static_cast<double>(Denominator); }
};

// |p - q|^2 < (a/b)^2 with |p - q|^2 = n / l: b^2 n < a^2 l.
bool SegmentCloser(NodePosition a, NodePosition b, NodePosition p, FractionRange r)
{
    const Wide dx = b.X - a.X, dy = b.Y - a.Y, vx = p.X - a.X, vy = p.Y - a.Y;
    const Wide dot = vx * dx + vy * dy, length = dx * dx + dy * dy;
    Wide n = 0, l = 1;
    if (dot <= 0) {
        n = vx * vx + vy * vy;
    } else if (dot >= length) {
        n = Wide{p.X - b.X} * (p.X - b.X) + Wide{p.Y - b.Y} * (p.Y - b.Y);
    } else {
        const Wide cross = dx * vy - dy * vx;
        n = cross * cross;
        l = length;
    }
    return r.Denominator * r.Denominator * n < r.Numerator * r.Numerator * l;
}

// |sqrt(D) - c| < a/b  <=>  b c - a < b sqrt(D) < b c + a.
bool CircleCloser(const CircularHole& circle, NodePosition p, FractionRange r)
{
    const Wide dx = p.X - circle.CentreX, dy = p.Y - circle.CentreY;
    const Wide scaled = r.Denominator * r.Denominator * (dx * dx + dy * dy);  // (b sqrt(D))^2
    const Wide outer = r.Denominator * circle.Radius + r.Numerator;
    const Wide inner = r.Denominator * circle.Radius - r.Numerator;
    return scaled < outer * outer && (inner < 0 || inner * inner < scaled);
}

void ForEachSide(const std::vector<NodePosition>& vertices, auto&& visit)
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
        visit(vertices[i], vertices[(i + 1) % vertices.size()]);
}

bool ReferenceInBand(const FieldTruth& field, NodePosition p, FractionRange r)
{
    const Scene& scene = *field.Geometry;
    bool closer = false;
    auto side = [&](NodePosition a, NodePosition b) { closer = closer || SegmentCloser(a, b, p, r); };
    if (scene.Outline.empty())
        ForEachSide({{0, 0}, {scene.Width - 1, 0}, {scene.Width - 1, scene.Height - 1}, {0, scene.Height - 1}}, side);
    else
        ForEachSide(scene.Outline, side);
    for (const Obstacle& obstacle : scene.Obstacles) {
        if (const auto* circle = std::get_if<CircularHole>(&obstacle))
            closer = closer || CircleCloser(*circle, p, r);
        else
            ForEachSide(std::get<PolygonShape>(obstacle).Vertices, side);
    }
    for (const CircularHole& hole : field.Holes)
        closer = closer || CircleCloser(hole, p, r);
    return closer;
}

struct BandCase {
    SceneCase Scene;
    FractionRange Range;
};

std::vector<BandCase> BandCases()
{
    // Whole ranges meet whole distances exactly; the others fall between pixels.
    const FractionRange ranges[] = {{3, 1}, {5, 2}, {7, 1}, {41, 4}};
    std::vector<BandCase> cases;
    for (const SceneKind kind : {SceneKind::ConcavePolygons, SceneKind::Circles, SceneKind::TouchingObstacles,
                                 SceneKind::VerticesOnTheEdge, SceneKind::Outline, SceneKind::Mixed}) {
        for (const std::uint32_t seed : {21u, 22u}) {
            for (const FractionRange& range : ranges)
                cases.push_back({{kind, seed}, range});
        }
    }
    return cases;
}

class SceneBand : public testing::TestWithParam<BandCase> {};

TEST_P(SceneBand, AgreesWithEveryEdgeInWholeNumbers)
{
    const BandCase& c = GetParam();
    FieldTruth field;
    field.Geometry = RandomScene(c.Scene.Kind, c.Scene.Seed);
    field.Width = field.Geometry->Width;
    field.Height = field.Geometry->Height;
    field.Range = c.Range.Value();
    field.Holes = {{field.Width / 3, field.Height / 2, 2}};  // the field's own holes count as before
    std::vector<NodePosition> nodes;
    for (int y = -3; y < field.Height + 3; ++y) {
        for (int x = -3; x < field.Width + 3; ++x)
            nodes.push_back({x, y});
    }
    const std::vector<bool> band = BorderBand(field, nodes);
    ASSERT_EQ(band.size(), nodes.size());
    int inBand = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool expected = ReferenceInBand(field, nodes[i], c.Range);
        ASSERT_EQ(band[i], expected) << "at (" << nodes[i].X << ", " << nodes[i].Y << ")";
        inBand += expected ? 1 : 0;
    }
    EXPECT_GT(inBand, 0);
}

TEST_P(SceneBand, OnePositionAgreesWithTheBand)
{
    const BandCase& c = GetParam();
    FieldTruth field;
    field.Geometry = RandomScene(c.Scene.Kind, c.Scene.Seed);
    field.Width = field.Geometry->Width;
    field.Height = field.Geometry->Height;
    field.Range = c.Range.Value();
    for (int y = 0; y < field.Height; y += 3) {
        for (int x = 0; x < field.Width; x += 2) {
            const bool expected = ReferenceInBand(field, {x, y}, c.Range);
            ASSERT_EQ(InBorderBand(field, {x, y}), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneBand, testing::ValuesIn(BandCases()), [](const auto& param) {
    const BandCase& c = param.param;
    return std::string(NameOf(c.Scene.Kind)) + "_" + std::to_string(c.Scene.Seed) + "_range_" +
           std::to_string(static_cast<int>(c.Range.Numerator)) + "_" + std::to_string(static_cast<int>(c.Range.Denominator));
});

// --- The nearest border: the index against every edge, cells of any width.

struct NearestCase {
    SceneCase Scene;
    double CellSide;
};

class NearestBorderIndex : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestBorderIndex, AgreesWithEveryEdge)
{
    const NearestCase& c = GetParam();
    const Scene scene = RandomScene(c.Scene.Kind, c.Scene.Seed);
    const std::vector<CircularHole> holes{{5, 5, 3}};
    const SceneEdges edges(scene, holes, c.CellSide);
    for (int y = -6; y < scene.Height + 6; ++y) {
        for (int x = -6; x < scene.Width + 6; ++x) {
            const NearestBorder indexed = edges.Nearest({x, y});
            const NearestBorder everyEdge = edges.NearestByEveryEdge({x, y});
            ASSERT_EQ(indexed.Border, everyEdge.Border) << "at (" << x << ", " << y << ")";
            ASSERT_NEAR(indexed.Distance, everyEdge.Distance, 1e-9) << "at (" << x << ", " << y << ")";
        }
    }
    // Far outside every cell, the rings must still reach the grid.
    EXPECT_EQ(edges.Nearest({-5000, 7000}), edges.NearestByEveryEdge({-5000, 7000}));
}

std::vector<NearestCase> NearestCases()
{
    std::vector<NearestCase> cases;
    for (const SceneKind kind : {SceneKind::ConcavePolygons, SceneKind::Circles, SceneKind::TouchingObstacles,
                                 SceneKind::VerticesOnTheEdge, SceneKind::Outline, SceneKind::Mixed}) {
        for (const double cell : {1.0, 2.5, 7.0, 100.0})
            cases.push_back({{kind, 31u}, cell});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, NearestBorderIndex, testing::ValuesIn(NearestCases()), [](const auto& param) {
    return std::string(NameOf(param.param.Scene.Kind)) + "_cell_" + std::to_string(static_cast<int>(param.param.CellSide * 10));
});

// --- Worked by hand: which border is nearest, and how far.

// A field of 60 x 40 (x from 0 to 59, y from 0 to 39) with:
//   1: an L of two arms, the notch between them at (20..30, 10..20);
//   2, 3: two squares sharing the side x = 45, from y = 20 to 30;
//   4: a circle of radius 3 at (6, 34);
//   5: a triangle reaching past the right edge.
Scene WorkedScene()
{
    Scene scene;
    scene.Width = 60;
    scene.Height = 40;
    scene.Obstacles = {
        PolygonShape{{{10, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 30}, {10, 30}}},
        PolygonShape{{{40, 20}, {45, 20}, {45, 30}, {40, 30}}},
        PolygonShape{{{45, 20}, {50, 20}, {50, 30}, {45, 30}}},
        CircularHole{6, 34, 3},
        PolygonShape{{{55, 2}, {70, 2}, {70, 8}}},
    };
    return scene;
}

// The same field cut to a concave outline: a square with a bite out of its top side.
Scene OutlinedScene()
{
    Scene scene;
    scene.Width = 60;
    scene.Height = 40;
    scene.Outline = {{0, 0}, {20, 0}, {30, 10}, {40, 0}, {59, 0}, {59, 39}, {0, 39}};
    scene.Obstacles = {CircularHole{30, 25, 5}};
    return scene;
}

struct WorkedCase {
    const char* Name;
    Scene (*Make)();
    NodePosition Position;
    double Distance;
    int Border;

    friend void PrintTo(const WorkedCase& c, std::ostream* os) { *os << c.Name; }
};

const WorkedCase WorkedCases[] = {
    {"InTheNotchOfTheL", WorkedScene, {25, 25}, 5.0, 1},  // 5 from its inner sides x = 20 and y = 20
    {"AtTheLsInnerCorner", WorkedScene, {20, 20}, 0.0, 1},
    {"InsideTheL", WorkedScene, {13, 15}, 3.0, 1},  // 3 from its side x = 10
    {"OnTheSharedSide", WorkedScene, {45, 25}, 0.0, 2},  // on 2 and 3 alike: the lower number
    {"BetweenTwoObstacles", WorkedScene, {35, 20}, 5.0, 1},  // 5 from the L's x = 30 and from the square's corner
    {"InsideTheCircle", WorkedScene, {6, 33}, 2.0, 4},  // 1 from its centre
    {"EdgeAndCircleTie", WorkedScene, {6, 38}, 1.0, 0},  // 1 from y = 39 and 4 - 3 from the circle
    {"NearThePartPastTheEdge", WorkedScene, {57, 6}, 2.0, 0},  // x = 59 is 2 away, the slope 48 / sqrt(261)
    {"PastTheEdgeInsideTheTriangle", WorkedScene, {65, 4}, 30.0 / std::sqrt(261.0), 5},  // from the slope
    {"EdgeAndObstacleTie", WorkedScene, {5, 20}, 5.0, 0},  // x = 0 and the L's x = 10: the edge
    {"InTheBite", OutlinedScene, {30, 12}, 2.0, 0},  // from the bite's tip (30, 10)
    {"UnderTheCircle", OutlinedScene, {30, 33}, 3.0, 1},
    {"OutsideTheOutline", OutlinedScene, {30, 5}, 5.0 / std::sqrt(2.0), 0},  // from either side of the bite
};

TEST(WorkedBorders, NearestAndDistance)
{
    for (const WorkedCase& c : WorkedCases) {
        SCOPED_TRACE(c.Name);
        FieldTruth field;
        field.Geometry = c.Make();
        field.Width = field.Geometry->Width;
        field.Height = field.Geometry->Height;
        field.Range = 4.0;
        const SceneEdges edges(*field.Geometry, {}, 4.0);
        const NearestBorder nearest = edges.Nearest(c.Position);
        EXPECT_EQ(nearest.Border, c.Border);
        EXPECT_NEAR(nearest.Distance, c.Distance, 1e-12);
        EXPECT_NEAR(BorderDistance(field, c.Position), c.Distance, 1e-12);
    }
}

// A scene of the plain rectangle measures as the field without a scene.
TEST(SceneBand, PlainRectangleAsWithoutAScene)
{
    const FieldTruth plain{50, 30, 6.5, {{20, 15, 4}}, 1, {}};
    FieldTruth scened = plain;
    scened.Geometry = Scene{50, 30, {}, {}, {}, {}, {}};
    std::vector<NodePosition> nodes;
    for (int y = -4; y < 34; ++y) {
        for (int x = -4; x < 54; ++x)
            nodes.push_back({x, y});
    }
    EXPECT_EQ(BorderBand(scened, nodes), BorderBand(plain, nodes));
    for (const NodePosition& p : nodes)
        ASSERT_NEAR(BorderDistance(scened, p), BorderDistance(plain, p), 1e-12) << "at (" << p.X << ", " << p.Y << ")";
}

}  // namespace

namespace {

// A seeded floor plan: a wall with a gap and a few scattered black pixels.
std::shared_ptr<const SceneMask> SeededPlan(int width, int height, unsigned seed)
{
    auto mask = std::make_shared<SceneMask>();
    mask->Width = width;
    mask->Height = height;
    mask->Black.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    unsigned state = seed;
    const auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool wall = x >= width / 2 && x < width / 2 + 3 && (y < height / 3 || y > height / 2);
            const bool speck = next() % 97 == 0;
            mask->Black[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                wall || speck ? 1 : 0;
        }
    return mask;
}

// The band by a look at every black pixel and the field's edge, in whole numbers: range² = 4 · r² / 4.
bool NearByEveryPixel(const SceneMask& mask, const NodePosition& p, long long fourRangeSquared)
{
    const long long right = mask.Width - 1;
    const long long bottom = mask.Height - 1;
    const long long edge = std::min({static_cast<long long>(p.X), right - p.X, static_cast<long long>(p.Y), bottom - p.Y});
    if (4 * edge * edge < fourRangeSquared)
        return true;
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
            if (!mask.IsBlack({x, y}))
                continue;
            const long long dx = x - p.X;
            const long long dy = y - p.Y;
            if (4 * (dx * dx + dy * dy) < fourRangeSquared)
                return true;
        }
    return false;
}

}  // namespace

// A floor plan's band: the nearest black pixel or the field's edge closer
// than the range, at every allowed pixel of small seeded plans.
TEST(MaskBand, AgreesWithEveryBlackPixel)
{
    for (const auto& [seed, range] : {std::pair<unsigned, double>{1, 5.0}, {2, 7.5}, {3, 2.5}}) {
        const auto mask = SeededPlan(41, 29, seed);
        Scene scene;
        scene.Width = mask->Width;
        scene.Height = mask->Height;
        scene.Mask = mask;
        FieldTruth field{scene.Width, scene.Height, range, {}, seed, scene};
        std::vector<NodePosition> nodes;
        for (int y = 0; y < scene.Height; ++y)
            for (int x = 0; x < scene.Width; ++x)
                if (!mask->IsBlack({x, y}))
                    nodes.push_back({x, y});
        const std::vector<bool> band = BorderBand(field, nodes);
        const auto fourRangeSquared = static_cast<long long>(4 * range * range);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_EQ(band[i], NearByEveryPixel(*mask, nodes[i], fourRangeSquared))
                << "seed " << seed << " at " << nodes[i].X << "," << nodes[i].Y;
            ASSERT_EQ(InBorderBand(field, nodes[i]), band[i]) << nodes[i].X << "," << nodes[i].Y;
        }
    }
}

namespace {

// A plan with the given black pixels, and a field of its size around it.
std::shared_ptr<const SceneMask> PlanWith(int width, int height, std::initializer_list<NodePosition> black)
{
    auto mask = std::make_shared<SceneMask>();
    mask->Width = width;
    mask->Height = height;
    mask->Black.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const NodePosition& p : black)
        mask->Black[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(p.X)] = 1;
    return mask;
}

std::shared_ptr<const SceneMask> AllBlack(int width, int height)
{
    auto mask = std::make_shared<SceneMask>();
    mask->Width = width;
    mask->Height = height;
    mask->Black.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1);
    return mask;
}

FieldTruth FieldOfPlan(std::shared_ptr<const SceneMask> mask, double range)
{
    Scene scene;
    scene.Width = mask->Width;
    scene.Height = mask->Height;
    scene.Mask = std::move(mask);
    return FieldTruth{scene.Width, scene.Height, range, {}, 1, scene};
}

struct PlanCase {
    const char* Name;
    std::shared_ptr<const SceneMask> Mask;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.Name; }

// Plans whose nearest black pixel lies next door, far off, beyond a nearer
// square ring, or nowhere.
std::vector<PlanCase> PlanCases()
{
    return {
        {"Seeded", SeededPlan(23, 17, 4)},
        {"NoBlack", PlanWith(19, 13, {})},
        {"EveryPixelBlack", AllBlack(9, 7)},
        {"OneCornerPixel", PlanWith(31, 21, {{30, 20}})},
        // From (20, 15), the pixel of the nearer square ring is the farther one.
        {"DiagonalBeforeStraight", PlanWith(41, 31, {{23, 18}, {24, 15}})},
    };
}

// Ranges at and between whole distances, below every distance but zero,
// and past the whole plan.
constexpr double PlanRanges[] = {1e-12, 1.0, 1.5, 2.0, 2.2360679774997898, 2.23606797749979, 7.0, 30.0, 1e6,
                                 std::numeric_limits<double>::infinity()};

class MaskOnePosition : public testing::TestWithParam<PlanCase> {};

// Every pixel and a margin around the image.
std::vector<NodePosition> AroundThePlan(const SceneMask& mask)
{
    std::vector<NodePosition> positions;
    for (int y = -3; y < mask.Height + 3; ++y)
        for (int x = -3; x < mask.Width + 3; ++x)
            positions.push_back({x, y});
    return positions;
}

}  // namespace

// One position's band, found by a look around it, is the band the whole
// plan's distances give.
TEST_P(MaskOnePosition, BandAsTheWholePlan)
{
    const PlanCase& c = GetParam();
    const std::vector<NodePosition> positions = AroundThePlan(*c.Mask);
    for (const double range : PlanRanges) {
        const FieldTruth field = FieldOfPlan(c.Mask, range);
        const std::vector<bool> band = BorderBand(field, positions);
        for (std::size_t i = 0; i < positions.size(); ++i)
            ASSERT_EQ(InBorderBand(field, positions[i]), band[i])
                << "range " << range << " at " << positions[i].X << "," << positions[i].Y;
    }
}

// One position's distance, found by a search outwards from it, is the
// nearer of the field's edge and the whole plan's distance at its pixel.
TEST_P(MaskOnePosition, DistanceAsTheWholePlan)
{
    const PlanCase& c = GetParam();
    const FieldTruth field = FieldOfPlan(c.Mask, 3.0);
    FieldTruth withoutPlan = field;
    withoutPlan.Geometry->Mask = nullptr;
    const MaskDistance black(*c.Mask);
    for (const NodePosition& p : AroundThePlan(*c.Mask)) {
        const double edge = BorderDistance(withoutPlan, p);
        const bool onImage = p.X >= 0 && p.Y >= 0 && p.X < c.Mask->Width && p.Y < c.Mask->Height;
        const double expected = onImage ? std::min(edge, black.At(p)) : edge;
        ASSERT_EQ(BorderDistance(field, p), expected) << "at " << p.X << "," << p.Y;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, MaskOnePosition, testing::ValuesIn(PlanCases()),
                         [](const auto& param) { return std::string(param.param.Name); });
