// The built-in scenes: each one a scene the file can hold, scaled with its
// field, leaving its nodes a connected room.
#include "scene/BuiltInScenes.h"
#include "scene/SceneFile.h"
#include "scene/SceneRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const std::string_view name : BuiltInSceneNames())
        names.emplace_back(name);
    return names;
}

std::string Identifier(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The allowed pixels, and how many of them one 4-connected region holds.
struct Room {
    long Allowed = 0;
    long LargestRegion = 0;
};

Room RoomOf(const Scene& scene)
{
    const SceneRoom room(scene);
    const auto index = [&scene](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(scene.Width) + static_cast<std::size_t>(x); };
    std::vector<char> open(static_cast<std::size_t>(scene.Width) * static_cast<std::size_t>(scene.Height));
    Room result;
    for (int y = 0; y < scene.Height; ++y) {
        for (int x = 0; x < scene.Width; ++x) {
            open[index(x, y)] = room.Allows({x, y});
            result.Allowed += open[index(x, y)];
        }
    }
    std::vector<NodePosition> stack;
    for (int y = 0; y < scene.Height; ++y) {
        for (int x = 0; x < scene.Width; ++x) {
            if (!open[index(x, y)])
                continue;
            long region = 0;
            open[index(x, y)] = 0;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const NodePosition p = stack.back();
                stack.pop_back();
                ++region;
                for (const NodePosition q : {NodePosition{p.X + 1, p.Y}, NodePosition{p.X - 1, p.Y}, NodePosition{p.X, p.Y + 1}, NodePosition{p.X, p.Y - 1}}) {
                    if (q.X >= 0 && q.Y >= 0 && q.X < scene.Width && q.Y < scene.Height && open[index(q.X, q.Y)]) {
                        open[index(q.X, q.Y)] = 0;
                        stack.push_back(q);
                    }
                }
            }
            result.LargestRegion = std::max(result.LargestRegion, region);
        }
    }
    return result;
}

class BuiltIn : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST(BuiltInScenes, ListsTheNamesInOrder)
{
    EXPECT_EQ(Names(), (std::vector<std::string>{"circles", "concave", "many-small", "corridors", "perturbed-grid",
                                                 "clusters", "gradient", "range-dip"}));
}

TEST(BuiltInScenes, RefusesAnUnknownNameListingTheNames)
{
    try {
        BuiltInScene("spiral", {400, 400, 18, 1500});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("\"spiral\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("circles, concave, many-small, corridors, perturbed-grid, clusters, gradient, range-dip"),
                  std::string::npos)
            << error.what();
    }
}

TEST(BuiltInScenes, CirclesIsThePlainField)
{
    Scene plain;
    plain.Width = 400;
    plain.Height = 300;
    EXPECT_EQ(BuiltInScene("circles", {400, 300, 18, 1500}), plain);
}

TEST_P(BuiltIn, ReadsBackFromItsText)
{
    for (const SceneSize size : {SceneSize{400, 400, 18, 1500}, SceneSize{1, 1, 1, 1}, SceneSize{7, 3000, 0.4, 5},
                                 SceneSize{1000000, 1000000, 1000, 10000000}}) {
        const Scene scene = BuiltInScene(GetParam(), size);
        EXPECT_EQ(ParseScene(SceneText(scene)), scene) << size.Width << " x " << size.Height;
    }
}

// Most of the field stays room for nodes, and the room is one region: the
// walls leave their doorways and the holes their gaps.
TEST_P(BuiltIn, LeavesARoomInOnePiece)
{
    const Room room = RoomOf(BuiltInScene(GetParam(), {400, 400, 18, 1500}));
    const long pixels = 400 * 400;
    EXPECT_GT(room.Allowed, pixels * 4 / 10) << room.Allowed;
    EXPECT_EQ(room.LargestRegion, room.Allowed);
}

// A field twice as wide gives shapes twice as wide and as high as before.
TEST_P(BuiltIn, ScalesWithTheField)
{
    const Scene narrow = BuiltInScene(GetParam(), {1000, 800, 10, 8000});
    const Scene wide = BuiltInScene(GetParam(), {2000, 800, 10, 16000});
    if (GetParam() == "many-small") {
        // The holes keep their size from the range; their count follows the area.
        EXPECT_NEAR(static_cast<double>(wide.Obstacles.size()) / static_cast<double>(narrow.Obstacles.size()), 2.0, 0.2);
        return;
    }
    const auto scaled = [](const PolygonShape& a, const PolygonShape& b) {
        if (a.Vertices.size() != b.Vertices.size())
            return false;
        for (std::size_t i = 0; i < a.Vertices.size(); ++i) {
            if (std::abs(2 * a.Vertices[i].X - b.Vertices[i].X) > 2 || std::abs(a.Vertices[i].Y - b.Vertices[i].Y) > 1)
                return false;
        }
        return true;
    };
    ASSERT_EQ(narrow.Obstacles.size(), wide.Obstacles.size());
    for (std::size_t i = 0; i < narrow.Obstacles.size(); ++i)
        EXPECT_TRUE(scaled(std::get<PolygonShape>(narrow.Obstacles[i]), std::get<PolygonShape>(wide.Obstacles[i]))) << i;
    ASSERT_EQ(narrow.RangeRegions.size(), wide.RangeRegions.size());
    for (std::size_t i = 0; i < narrow.RangeRegions.size(); ++i)
        EXPECT_TRUE(scaled(narrow.RangeRegions[i].Area, wide.RangeRegions[i].Area)) << i;
    EXPECT_EQ(narrow.Placement.Rule, wide.Placement.Rule);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BuiltIn, ::testing::ValuesIn(Names()), Identifier);

// What makes each scene the one it is named for.
TEST(BuiltInScenes, HoldTheirRules)
{
    const SceneSize size{400, 300, 18, 1500};
    EXPECT_EQ(BuiltInScene("concave", size).Obstacles.size(), 3u);

    const Scene grid = BuiltInScene("perturbed-grid", size);
    EXPECT_EQ(grid.Placement.Rule, Deployment::Kind::Grid);
    EXPECT_DOUBLE_EQ(grid.Placement.Spacing * grid.Placement.Spacing * 1500, 400.0 * 300.0);
    EXPECT_EQ(grid.Placement.Jitter, 0.25);

    const Scene clusters = BuiltInScene("clusters", size);
    EXPECT_EQ(clusters.Placement.Rule, Deployment::Kind::Clusters);
    EXPECT_EQ(clusters.Placement.Clusters, 8);
    EXPECT_DOUBLE_EQ(clusters.Placement.Sigma, 18.0);

    EXPECT_EQ(BuiltInScene("gradient", size).Placement, ParseDeployment("gradient:4"));

    const Scene dip = BuiltInScene("range-dip", size);
    ASSERT_EQ(dip.RangeRegions.size(), 1u);
    EXPECT_EQ(dip.RangeRegions[0].Factor, 0.5);
    EXPECT_EQ(dip.RangeRegions[0].Area.Vertices, (std::vector<NodePosition>{{100, 75}, {300, 75}, {300, 225}, {100, 225}}));
}

// The holes are wide enough for the truth at the range to see, and far enough apart to leave nodes between them.
TEST(BuiltInScenes, ManySmallHolesAreWideAndApart)
{
    const double range = 18;
    const Scene scene = BuiltInScene("many-small", {600, 500, range, 3000});
    ASSERT_GT(scene.Obstacles.size(), 10u);
    double nearestGap = 1e9;
    for (std::size_t i = 0; i < scene.Obstacles.size(); ++i) {
        const auto& a = std::get<CircularHole>(scene.Obstacles[i]);
        EXPECT_GE(a.Radius, 1.2 * range);
        for (std::size_t j = i + 1; j < scene.Obstacles.size(); ++j) {
            const auto& b = std::get<CircularHole>(scene.Obstacles[j]);
            nearestGap = std::min(nearestGap, std::hypot(a.CentreX - b.CentreX, a.CentreY - b.CentreY) - a.Radius - b.Radius);
        }
    }
    EXPECT_GE(nearestGap, 2 * range);
    EXPECT_LE(nearestGap, 3 * range);
}

// Walls thicker than the node spacing, doorways and the corridor wider than two ranges.
TEST(BuiltInScenes, CorridorWallsAreThickAndTheirDoorsWide)
{
    const double range = 18;
    const SceneSize size{400, 400, range, 200};
    const double spacing = std::sqrt(400.0 * 400.0 / 200);
    const Scene scene = BuiltInScene("corridors", size);
    ASSERT_FALSE(scene.Obstacles.empty());
    for (const Obstacle& obstacle : scene.Obstacles) {
        const auto& vertices = std::get<PolygonShape>(obstacle).Vertices;
        const auto [left, right] = std::minmax({vertices[0].X, vertices[1].X, vertices[2].X});
        const auto [top, bottom] = std::minmax({vertices[0].Y, vertices[1].Y, vertices[2].Y});
        EXPECT_GE(std::min(right - left, bottom - top), spacing);
    }
    // Across the middle row and each doorway's column, a node may stand at every pixel.
    const SceneRoom room(scene);
    int blocked = 0;
    for (int x = 0; x < 400; ++x)
        blocked += !room.Allows({x, 200});
    for (const int door : {400 / 6, 400 / 2, 5 * 400 / 6}) {
        for (int y = 0; y < 400; ++y) {
            for (const int dx : {-static_cast<int>(range), 0, static_cast<int>(range)})
                blocked += !room.Allows({door + dx, y});
        }
    }
    EXPECT_EQ(blocked, 0);
}

// Many-small's holes once stopped at the obstacle bound, leaving the lower
// part of a large field without any: they reach the far corner, or the
// field is refused.
TEST(BuiltInScenes, ManySmallHolesReachTheFarCornerOfALargeField)
{
    const Scene scene = BuiltInScene("many-small", {8000, 8000, 18, 1000000});
    int lowest = 0;
    int rightmost = 0;
    for (const Obstacle& obstacle : scene.Obstacles) {
        lowest = std::max(lowest, std::get<CircularHole>(obstacle).CentreY);
        rightmost = std::max(rightmost, std::get<CircularHole>(obstacle).CentreX);
    }
    EXPECT_GT(lowest, 8000 - 200);
    EXPECT_GT(rightmost, 8000 - 200);
    EXPECT_THROW(BuiltInScene("many-small", {40000, 40000, 18, 1000000}), std::invalid_argument);
}
