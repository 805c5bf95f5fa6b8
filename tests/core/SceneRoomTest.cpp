#include "RandomScenes.h"
#include "scene/SceneRoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<SceneCase> RoomCases()
{
    std::vector<SceneCase> cases;
    for (const SceneKind kind : {SceneKind::ConcavePolygons, SceneKind::Circles, SceneKind::TouchingObstacles,
                                 SceneKind::VerticesOnTheEdge, SceneKind::Outline, SceneKind::Mixed}) {
        for (const std::uint32_t seed : {11u, 12u, 13u})
            cases.push_back({kind, seed});
    }
    return cases;
}

class SceneRoomAgrees : public testing::TestWithParam<SceneCase> {};

// Every pixel of the field and a rim around it: the index must answer as the
// look at every obstacle does, edges and touching corners included.
TEST_P(SceneRoomAgrees, WithEveryObstacleAtEveryPixel)
{
    const Scene scene = RandomScene(GetParam().Kind, GetParam().Seed);
    const SceneRoom room(scene);
    int allowed = 0;
    int refused = 0;
    for (int y = -2; y < scene.Height + 2; ++y) {
        for (int x = -2; x < scene.Width + 2; ++x) {
            const bool expected = SceneAllows(scene, {x, y});
            ASSERT_EQ(room.Allows({x, y}), expected) << "at (" << x << ", " << y << ")";
            (expected ? allowed : refused) += 1;
        }
    }
    // The scene is worth the look only if it both lets nodes be and keeps them out.
    EXPECT_GT(allowed, 0);
    EXPECT_GT(refused, (scene.Width + 4) * (scene.Height + 4) - scene.Width * scene.Height);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRoomAgrees, testing::ValuesIn(RoomCases()),
                         [](const auto& param) { return std::string(NameOf(param.param.Kind)) + "_" + std::to_string(param.param.Seed); });

// A long thin outline of many vertices, whose rows each hold few of its edges.
TEST(SceneRoom, OutlineOfManyVerticesAgrees)
{
    Scene scene{200, 60, {}, {}, {}, {}, {}};
    for (int x = 0; x < 200; x += 2)
        scene.Outline.push_back({x, (x / 2) % 2 == 0 ? 2 : 10});  // a comb along the top
    scene.Outline.push_back({199, 57});
    scene.Outline.push_back({0, 57});
    const SceneRoom room(scene);
    for (int y = -1; y <= 60; ++y) {
        for (int x = -1; x <= 200; ++x)
            ASSERT_EQ(room.Allows({x, y}), SceneAllows(scene, {x, y})) << "at (" << x << ", " << y << ")";
    }
}

}  // namespace
