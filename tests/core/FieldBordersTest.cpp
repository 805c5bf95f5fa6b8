// The borders of a field, the point each one is enclosed around, and each
// node's nearest border: against a look at every border and every pixel.
#include "truth/FieldBorders.h"

#include "RandomScenes.h"
#include "scene/EdgeDistance.h"
#include "scene/MaskRegions.h"
#include "scene/PolygonSimplicity.h"
#include "truth/BorderBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using Wide = Int128;

// Pixels are stored row by row, so (x, y) sits at y * width + x. The order of the list has no
// effect on the mask. Each point must lie on the image, because the index is not checked.
std::shared_ptr<const SceneMask> MaskOf(int width, int height, const std::vector<NodePosition>& black)
{
    auto mask = std::make_shared<SceneMask>();
    mask->Width = width;
    mask->Height = height;
    mask->Black.assign(static_cast<std::size_t>(width * height), 0);
    for (const NodePosition& p : black)
        mask->Black[static_cast<std::size_t>(p.Y * width + p.X)] = 1;
    return mask;
}

// Draws once per pixel in raster order, so a seed fixes the mask for a given standard library. The
// distribution's algorithm may differ between libraries, which is why the tests work out their
// expected values from the mask instead of storing them.
std::shared_ptr<const SceneMask> RandomMask(int width, int height, double density, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution black(density);
    std::vector<NodePosition> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black(random))
                pixels.push_back({x, y});
    return MaskOf(width, height, pixels);
}

// The field takes its size from the scene, so the two agree. The scene is passed by value, and a
// caller can go on changing its own copy afterwards.
FieldTruth FieldOf(Scene scene, double range, std::vector<CircularHole> holes = {})
{
    FieldTruth field;
    field.Width = scene.Width;
    field.Height = scene.Height;
    field.Range = range;
    field.Holes = std::move(holes);
    field.Geometry = std::move(scene);
    return field;
}

// --- The list of borders.

TEST(FieldBorderList, NumberedEdgeObstaclesHolesThenRegions)
{
    Scene scene;
    scene.Width = 40;
    scene.Height = 30;
    scene.Obstacles = {CircularHole{10, 10, 3}, PolygonShape{{{20, 5}, {27, 5}, {27, 10}, {20, 10}}}};
    // Two regions: the lower-right pixel comes first in raster order.
    scene.Mask = MaskOf(40, 30, {{30, 20}, {2, 25}, {3, 26}});
    const FieldBorders borders(FieldOf(scene, 4.0, {{5, 20, 2}}));
    // The index in this list is the border's number. The edge's reference is the middle of the
    // field, 40 / 2 and 30 / 2. Pixels (2, 25) and (3, 26) touch only at a corner and still form
    // one region, so three black pixels give two borders.
    const std::vector<FieldBorder> expected{
        {0, BorderKind::Edge, {20, 15}},        {1, BorderKind::Circle, {10, 10}},
        {2, BorderKind::Polygon, {22, 7}},      // the first of (22..25, 7..8), 2 from the sides
        {3, BorderKind::Circle, {5, 20}},       {4, BorderKind::MaskRegion, {30, 20}},
        {5, BorderKind::MaskRegion, {2, 25}},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(borders.Borders().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(borders.Borders()[i].Id, expected[i].Id);
        EXPECT_EQ(borders.Borders()[i].Kind, expected[i].Kind);
        EXPECT_EQ(borders.Borders()[i].Reference, expected[i].Reference);
    }
}

TEST(FieldBorderList, KindNames)
{
    EXPECT_EQ(BorderKindName(BorderKind::Edge), "edge");
    EXPECT_EQ(BorderKindName(BorderKind::Circle), "circle");
    EXPECT_EQ(BorderKindName(BorderKind::Polygon), "polygon");
    EXPECT_EQ(BorderKindName(BorderKind::MaskRegion), "mask");
}

// --- A polygon's reference against every pixel of its box.

int CompareSquared(const SquaredDistance& a, const SquaredDistance& b)
{
    // Small polygons: the products fit 128 bits.
    const UInt128 left = a.Numerator * b.Denominator, right = b.Numerator * a.Denominator;
    // Cross-multiplying compares the two fractions exactly, without division or rounding: for 1/2
    // against 2/3 it compares 3 with 4 and returns -1. The denominators must be positive.
    // Exactness matters because ties between pixels decide which one is the reference.
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Takes the minimum over all sides, including the one from the last vertex back to the first,
// which the modulo supplies. The polygon needs at least one vertex, or there is no value to
// return.
SquaredDistance ToSides(const PolygonShape& polygon, const NodePosition& p)
{
    std::optional<SquaredDistance> best;
    const auto& v = polygon.Vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const SquaredDistance d = SegmentSquaredDistance({v[i], v[(i + 1) % v.size()]}, p);
        if (!best || CompareSquared(d, *best) < 0)
            best = d;
    }
    return *best;
}

// The slow answer that the reference is checked against: it visits each pixel of the bounding box
// and measures it to all sides. The result is empty when no whole pixel lies strictly inside.
std::optional<NodePosition> DeepestPixel(const PolygonShape& polygon)
{
    // The box starts inside out, so the first vertex sets all four limits.
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (const NodePosition& v : polygon.Vertices) {
        x0 = std::min(x0, v.X), y0 = std::min(y0, v.Y), x1 = std::max(x1, v.X), y1 = std::max(y1, v.Y);
    }
    std::optional<NodePosition> best;
    // Read only once best holds a pixel, so its starting value does not matter.
    SquaredDistance held;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixels on a side are left out even if Contains accepts them. Otherwise a sliver
            // would yield a pixel at depth 0 instead of the empty result that stands for the
            // fallback to the first vertex.
            if (!polygon.Contains({x, y}) || polygon.OnEdge({x, y}))
                continue;
            const SquaredDistance d = ToSides(polygon, {x, y});
            if (!best || CompareSquared(d, held) > 0) {  // raster order: the first of equals stays
                best = NodePosition{x, y};
                held = d;
            }
        }
    return best;
}

// Vertex k lies in the first 80 percent of its own slice of the turn, so the angles rise and
// neighbours stay apart: with 4 vertices, vertex 1 falls between 90 and 162 degrees. Rounding to
// whole pixels can still make vertices meet or sides touch, so the caller has to filter the
// result.
PolygonShape StarPolygon(std::mt19937& random, int vertices, double low, double high)
{
    PolygonShape star;
    for (int k = 0; k < vertices; ++k) {
        const double angle = 2.0 * std::numbers::pi * (k + 0.8 * std::uniform_real_distribution<double>(0, 1)(random)) / vertices;
        const double radius = std::uniform_real_distribution<double>(low, high)(random);
        star.Vertices.push_back({50 + static_cast<int>(std::lround(radius * std::cos(angle))),
                                 40 + static_cast<int>(std::lround(radius * std::sin(angle)))});
    }
    return star;
}

// The star polygons are centred on (50, 40), the middle of this scene, and with a radius of at
// most 30 they fit inside it. The large hand-worked polygons reach far beyond it, and their
// reference is still expected at the deepest pixel of the whole shape.
Scene OneObstacle(Obstacle obstacle)
{
    Scene scene;
    scene.Width = 100;
    scene.Height = 80;
    scene.Obstacles = {std::move(obstacle)};
    return scene;
}

// Border 0 is the edge, so the only obstacle is border 1. The reference is returned by value
// because the FieldBorders object is gone once the statement ends.
NodePosition ReferenceOf(const PolygonShape& polygon)
{
    // Wide cells: the index of a large polygon's sides stays small.
    return FieldBorders(FieldOf(OneObstacle(polygon), 500.0)).Borders()[1].Reference;
}

TEST(PolygonReference, DeepestPixelOfSeededStars)
{
    std::mt19937 random(2024);
    int tested = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int vertices = std::uniform_int_distribution<int>(3, 12)(random);
        const double high = std::uniform_real_distribution<double>(3.0, 30.0)(random);
        // The smallest radius is a fifth of the largest, which gives deep notches, so the deepest
        // pixel is often far from the middle of the box.
        const PolygonShape star = StarPolygon(random, vertices, 0.2 * high, high);
        if (PolygonFault(star.Vertices))
            continue;
        // Stars without an inside pixel are skipped here; the Sliver case covers the fallback to
        // the first vertex.
        const std::optional<NodePosition> expected = DeepestPixel(star);
        if (!expected)
            continue;
        ++tested;
        ASSERT_EQ(ReferenceOf(star), *expected) << "trial " << trial;
    }
    // Both filters above can drop trials. This makes the test fail if too few of the 300 stars
    // were really compared.
    EXPECT_GT(tested, 100);
}

struct ReferenceCase {
    const char* Name;
    PolygonShape Polygon;
    NodePosition Expected;

    friend void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.Name; }
};

// In the L, (3, 3) is 3 from both outer sides and about 4.2 from the inner corner (6, 6), and it
// is the first pixel in raster order at that depth. The large triangle has sides of 30000, 40000
// and 50000, so its inscribed circle has radius (30000 + 40000 - 50000) / 2 = 10000 and its centre
// falls exactly on a pixel.
const ReferenceCase ReferenceCases[] = {
    // Every inside pixel of a strip two pixels high is 1 from a side: the first of them.
    {"StripOfTies", {{{0, 0}, {7, 0}, {7, 3}, {0, 3}}}, {1, 1}},
    // An even square: the four middle pixels tie; the top-left one comes first.
    {"EvenSquare", {{{10, 10}, {15, 10}, {15, 15}, {10, 15}}}, {12, 12}},
    // An L: the deepest pixels lie in its corner block, not at its box's centre.
    {"ConcaveL", {{{0, 0}, {20, 0}, {20, 6}, {6, 6}, {6, 20}, {0, 20}}}, {3, 3}},
    // No whole pixel inside: the first vertex stands for it.
    {"Sliver", {{{0, 0}, {10, 1}, {0, 1}}}, {0, 0}},
    // 10000 x 8000: the middle row from x = 4000 to 6000 ties at 4000; found without visiting every pixel.
    {"LargeRectangle", {{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}}}, {4000, 4000}},
    // A large triangle: its deepest pixel lies near the centre of its inscribed circle.
    {"LargeTriangle", {{{0, 0}, {30000, 0}, {0, 40000}}}, {10000, 10000}},
};

class PolygonReferenceCases : public testing::TestWithParam<ReferenceCase> {};

TEST_P(PolygonReferenceCases, WorkedByHand)
{
    EXPECT_EQ(ReferenceOf(GetParam().Polygon), GetParam().Expected);
    const auto& v = GetParam().Polygon.Vertices;
    // The brute-force check also confirms the hand-worked values, but only for small shapes: the
    // large rectangle alone has about 80 million pixels, each measured to all four sides.
    if (std::all_of(v.begin(), v.end(), [](const NodePosition& p) { return p.X < 1000 && p.Y < 1000; })) {
        const std::optional<NodePosition> brute = DeepestPixel(GetParam().Polygon);
        EXPECT_EQ(brute.value_or(GetParam().Polygon.Vertices.front()), GetParam().Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, PolygonReferenceCases, testing::ValuesIn(ReferenceCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// --- A floor plan region's reference: its black pixel farthest from any other pixel.

TEST(MaskReference, DeepestBlackPixelOfEachRegion)
{
    // The three densities run from loosely scattered pixels to a mostly black plan, where regions
    // are larger and have pixels more than one step from the nearest white one.
    for (const auto& [seed, density] : {std::pair<std::uint32_t, double>{5, 0.45}, {6, 0.6}, {7, 0.75}}) {
        const auto mask = RandomMask(23, 17, density, seed);
        Scene scene;
        scene.Width = mask->Width;
        scene.Height = mask->Height;
        scene.Mask = mask;
        const FieldBorders borders(FieldOf(scene, 3.0));
        // The regions are numbered here separately from FieldBorders. The comparison relies on
        // region r being border 1 + r, which holds because this scene has no obstacles or holes.
        const MaskRegions regions(*mask);
        std::vector<std::optional<NodePosition>> deepest(static_cast<std::size_t>(regions.Count()));
        std::vector<long long> depth(deepest.size(), -1);
        for (int y = 0; y < mask->Height; ++y)
            for (int x = 0; x < mask->Width; ++x) {
                if (!mask->IsBlack({x, y}))
                    continue;
                // Every pixel not black, the frame off the image included.
                long long nearest = std::numeric_limits<long long>::max();
                // The loops run one pixel past the image on each side, and that ring counts as not
                // black. A black pixel at (0, 0) therefore has a squared depth of 1 at most. A
                // wider frame would add nothing, since its pixels are farther away than the ring.
                for (int wy = -1; wy <= mask->Height; ++wy)
                    for (int wx = -1; wx <= mask->Width; ++wx)
                        if (!mask->IsBlack({wx, wy}))
                            nearest = std::min(nearest, 1LL * (wx - x) * (wx - x) + 1LL * (wy - y) * (wy - y));
                const auto region = static_cast<std::size_t>(regions.Region({x, y}));
                // The strict comparison keeps the first pixel in raster order among equals. Since
                // depth starts at -1, the first pixel met in a region is taken whatever its
                // distance, so deepest is filled before it is read below.
                if (nearest > depth[region]) {
                    depth[region] = nearest;
                    deepest[region] = NodePosition{x, y};
                }
            }
        ASSERT_EQ(borders.Borders().size(), 1 + deepest.size());
        for (std::size_t r = 0; r < deepest.size(); ++r) {
            EXPECT_EQ(borders.Borders()[1 + r].Kind, BorderKind::MaskRegion);
            EXPECT_EQ(borders.Borders()[1 + r].Reference, *deepest[r]) << "seed " << seed << " region " << r;
        }
    }
}

// --- The nearest border against every border.

// Each border's distance, measured on its own: the sides and circles in long
// double, a region by its nearest black pixel.
std::vector<long double> DistanceToEachBorder(const FieldTruth& field, const NodePosition& p)
{
    // The position in this list must equal the border's number, so the pushes keep the order edge,
    // obstacles, holes, regions. Changing that order here would make the comparison with NearestOf
    // meaningless.
    std::vector<long double> distance;
    auto sides = [&](const std::vector<NodePosition>& v) {
        long double best = std::numeric_limits<long double>::infinity();
        for (std::size_t i = 0; i < v.size(); ++i)
            best = std::min(best, EdgeDistance(SegmentEdge{v[i], v[(i + 1) % v.size()]}, p));
        return best;
    };
    // Null for a field without geometry. Such a field has just the rectangle and its holes.
    const Scene* scene = field.Geometry ? &*field.Geometry : nullptr;
    // An outline replaces the rectangle as border 0. Without one, the edge runs through the
    // outermost pixels, from 0 to Width - 1 and Height - 1, and not along Width and Height.
    if (scene && !scene->Outline.empty())
        distance.push_back(sides(scene->Outline));
    else
        distance.push_back(sides({{0, 0}, {field.Width - 1, 0}, {field.Width - 1, field.Height - 1}, {0, field.Height - 1}}));
    if (scene)
        for (const Obstacle& obstacle : scene->Obstacles) {
            if (const auto* circle = std::get_if<CircularHole>(&obstacle))
                distance.push_back(EdgeDistance(*circle, p));
            else
                distance.push_back(sides(std::get<PolygonShape>(obstacle).Vertices));
        }
    for (const CircularHole& hole : field.Holes)
        distance.push_back(EdgeDistance(hole, p));
    if (scene && scene->Mask) {
        const SceneMask& mask = *scene->Mask;
        const MaskRegions regions(mask);
        const std::size_t first = distance.size();
        // Regions start at infinity and keep that value when the position is off the image,
        // because the loop below is then skipped. A region can therefore not be the nearest border
        // of such a position.
        distance.resize(first + static_cast<std::size_t>(regions.Count()), std::numeric_limits<long double>::infinity());
        const bool onImage = p.X >= 0 && p.Y >= 0 && p.X < mask.Width && p.Y < mask.Height;
        for (int y = 0; onImage && y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x)
                if (mask.IsBlack({x, y})) {
                    long double& d = distance[first + static_cast<std::size_t>(regions.Region({x, y}))];
                    d = std::min(d, std::sqrt(static_cast<long double>(1LL * (x - p.X) * (x - p.X) + 1LL * (y - p.Y) * (y - p.Y))));
                }
    }
    return distance;
}

// A later border wins only if it is nearer by more than a small margin, 1e-8 at a distance of 10.
// Without that margin, rounding in the square roots could hand an exact tie to the higher number.
// Starting at 0 is valid because the edge is present in each field.
int NearestByEveryBorder(const FieldTruth& field, const NodePosition& p)
{
    const std::vector<long double> distance = DistanceToEachBorder(field, p);
    int best = 0;
    for (std::size_t b = 1; b < distance.size(); ++b)
        if (distance[b] < distance[static_cast<std::size_t>(best)] - 1e-9L * std::max(1.0L, distance[static_cast<std::size_t>(best)]))
            best = static_cast<int>(b);
    return best;
}

// The margin adds positions off the field on all sides: a 50 x 36 field with margin 3 gives 56 x
// 42 = 2352 positions.
std::vector<NodePosition> EveryPixelAround(int width, int height, int margin)
{
    std::vector<NodePosition> positions;
    for (int y = -margin; y < height + margin; ++y)
        for (int x = -margin; x < width + margin; ++x)
            positions.push_back({x, y});
    return positions;
}

// All positions go into one NearestOf call, and the answers must come back in the same order. A
// failed ASSERT leaves only this helper, so a caller with several fields still goes on to its next
// one.
void ExpectNearestByEveryBorder(const FieldTruth& field)
{
    const std::vector<NodePosition> positions = EveryPixelAround(field.Width, field.Height, 3);
    const std::vector<int> nearest = FieldBorders(field).NearestOf(positions);
    ASSERT_EQ(nearest.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        ASSERT_EQ(nearest[i], NearestByEveryBorder(field, positions[i])) << "at " << positions[i].X << ", " << positions[i].Y;
}

class NearestOfScene : public testing::TestWithParam<SceneCase> {};

TEST_P(NearestOfScene, AgreesWithEveryBorder)
{
    const SceneCase c = GetParam();
    Scene scene = RandomScene(c.Kind, c.Seed);
    // Holes beside the obstacles, and a sparse floor plan over the whole field.
    const std::vector<CircularHole> holes{{scene.Width / 3, scene.Height / 2, 2}, {5, 5, 3}};
    // Checked once without a floor plan and once with one, so an error that appears only in the
    // second call points at the mask regions. The holes are placed without regard to the obstacles
    // and may overlap them.
    ExpectNearestByEveryBorder(FieldOf(scene, 4.0, holes));
    scene.Mask = RandomMask(scene.Width, scene.Height, 0.02, c.Seed);
    ExpectNearestByEveryBorder(FieldOf(scene, 4.0, holes));
}

// One seed per kind, because the test names below are built from the kind alone. A second seed for
// the same kind would produce a duplicate name, which GoogleTest rejects.
std::vector<SceneCase> NearestCases()
{
    std::vector<SceneCase> cases;
    for (const SceneKind kind : {SceneKind::ConcavePolygons, SceneKind::Circles, SceneKind::TouchingObstacles,
                                 SceneKind::VerticesOnTheEdge, SceneKind::Outline, SceneKind::Mixed})
        cases.push_back({kind, 41u});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, NearestOfScene, testing::ValuesIn(NearestCases()),
                         [](const auto& param) { return std::string(NameOf(param.param.Kind)); });

// At this density about 116 of the 775 pixels are black, which gives many small regions close
// together and so many ties between region numbers.
TEST(NearestOfMask, DenseFloorPlanAgreesWithEveryBorder)
{
    for (const std::uint32_t seed : {8u, 9u}) {
        Scene scene;
        scene.Width = 31;
        scene.Height = 25;
        scene.Mask = RandomMask(scene.Width, scene.Height, 0.15, seed);
        ExpectNearestByEveryBorder(FieldOf(scene, 3.0));
    }
}

// --- Ties: of borders at the same distance, the lowest number.

FieldTruth TwoHoles() { return {100, 100, 5.0, {{30, 50, 10}, {70, 50, 10}}, 1, {}}; }
// With the holes swapped, border 1 is the right-hand circle. The midpoint must still answer 1,
// which shows that the number decides a tie and not the place.
FieldTruth TwoHolesListedTheOtherWay() { return {100, 100, 5.0, {{70, 50, 10}, {30, 50, 10}}, 1, {}}; }

FieldTruth EdgeAndCircle()
{
    Scene scene;
    scene.Width = 60;
    scene.Height = 40;
    scene.Obstacles = {CircularHole{15, 20, 5}};
    return FieldOf(scene, 4.0);
}

// At (18, 12) the distances are the root of 26, about 5.1, to (23, 11) and the root of 18, about
// 4.2, to (15, 15), so one step down from the tie the second region wins.
FieldTruth TwoMaskPixels()
{
    Scene scene;
    scene.Width = 41;
    scene.Height = 31;
    // (23, 11) comes first in raster order: region 0, border 1.
    scene.Mask = MaskOf(41, 31, {{15, 15}, {23, 11}});
    return FieldOf(scene, 4.0);
}

FieldTruth CircleAndMaskPixel()
{
    Scene scene;
    scene.Width = 41;
    scene.Height = 31;
    scene.Obstacles = {CircularHole{10, 15, 2}};
    scene.Mask = MaskOf(41, 31, {{24, 15}});
    return FieldOf(scene, 4.0);
}

// Field is a function, so the field is built inside the running test and not while the table is
// initialised.
struct TieCase {
    const char* Name;
    FieldTruth (*Field)();
    NodePosition Position;
    int Border;

    friend void PrintTo(const TieCase& c, std::ostream* os) { *os << c.Name; }
};

const TieCase TieCases[] = {
    {"BetweenTwoCircles", TwoHoles, {50, 50}, 1},  // 10 from each circle
    {"BetweenTwoCirclesListedTheOtherWay", TwoHolesListedTheOtherWay, {50, 50}, 1},
    {"NearerTheSecondCircle", TwoHoles, {51, 50}, 2},
    {"EdgeAndCircle", EdgeAndCircle, {5, 20}, 0},  // 5 from x = 0 and 10 - 5 from the circle
    {"NearerTheCircleThanTheEdge", EdgeAndCircle, {6, 20}, 1},
    // 5 from (23, 11) straight along the row and 5 from (15, 15) by 3-4-5: the first region.
    {"TwoMaskRegions", TwoMaskPixels, {18, 11}, 1},
    {"NearerTheSecondMaskRegion", TwoMaskPixels, {18, 12}, 2},
    {"CircleAndMaskRegion", CircleAndMaskPixel, {18, 15}, 1},  // 8 - 2 from the circle, 6 from the pixel
    {"NearerTheMaskRegion", CircleAndMaskPixel, {19, 15}, 2},
    {"OffTheImageNoRegionCounts", CircleAndMaskPixel, {41, 15}, 0},
};

class BorderTies : public testing::TestWithParam<TieCase> {};

// The slow search is held to the hand-worked number as well, which also tests the tie rule that
// the larger comparisons rest on.
TEST_P(BorderTies, LowestNumberWins)
{
    const TieCase& c = GetParam();
    const FieldTruth field = c.Field();
    EXPECT_EQ(FieldBorders(field).NearestOf(std::vector<NodePosition>{c.Position}), std::vector<int>{c.Border});
    EXPECT_EQ(NearestByEveryBorder(field, c.Position), c.Border);
}

INSTANTIATE_TEST_SUITE_P(Positions, BorderTies, testing::ValuesIn(TieCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// --- A field without a scene: the rectangle and its holes.

TEST(FieldWithoutScene, BordersAndNearestAsTheBandMeasures)
{
    // The first and last holes touch at (16, 12): their centres are 8 apart and each radius is 4,
    // so the lower number must win there. The third hole is centred on the field's last pixel,
    // (49, 35), and reaches beyond the field.
    const FieldTruth field{50, 36, 6.0, {{12, 12, 4}, {30, 20, 6}, {49, 35, 5}, {20, 12, 4}}, 3, {}};
    const FieldBorders borders(field);
    ASSERT_EQ(borders.Borders().size(), 5u);
    EXPECT_EQ(borders.Borders()[0].Kind, BorderKind::Edge);
    EXPECT_EQ(borders.Borders()[0].Reference, (NodePosition{25, 18}));
    for (std::size_t h = 0; h < field.Holes.size(); ++h) {
        EXPECT_EQ(borders.Borders()[h + 1].Kind, BorderKind::Circle);
        EXPECT_EQ(borders.Borders()[h + 1].Reference, (NodePosition{field.Holes[h].CentreX, field.Holes[h].CentreY}));
    }
    const std::vector<NodePosition> positions = EveryPixelAround(field.Width, field.Height, 3);
    const std::vector<int> nearest = borders.NearestOf(positions);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const NodePosition& p = positions[i];
        ASSERT_EQ(nearest[i], NearestByEveryBorder(field, p)) << "at " << p.X << ", " << p.Y;
        // The nearest border lies at the band's distance.
        const long double d = DistanceToEachBorder(field, p)[static_cast<std::size_t>(nearest[i])];
        // Checks the distance as well as the number, so the choice of border has to agree with the
        // distance BorderDistance gives. The tolerance covers the step from long double to double.
        ASSERT_NEAR(static_cast<double>(d), BorderDistance(field, p), 1e-9) << "at " << p.X << ", " << p.Y;
    }
    // The same field given as a plain scene with the same holes.
    FieldTruth scened = field;
    // This scene has a size but no outline, obstacles or mask, so the edge is again the rectangle
    // and the holes still come from the field. The numbering is therefore the same, and the
    // answers must match exactly.
    scened.Geometry = Scene{field.Width, field.Height, {}, {}, {}, {}, {}};
    EXPECT_EQ(FieldBorders(scened).NearestOf(positions), nearest);
}

// An empty query returns an empty list, even though the field still has its edge as a border.
TEST(FieldWithoutScene, NoPositionsNoAnswers)
{
    EXPECT_TRUE(FieldBorders(FieldTruth{20, 20, 3.0, {}, 1, {}}).NearestOf({}).empty());
}

}  // namespace
