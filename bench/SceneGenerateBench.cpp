#include "generate/SceneGenerator.h"
#include "generate/UniformBelow.h"
#include "generate/Xoshiro256StarStar.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A million nodes at the density of 1,500 in 400 x 400 need about this side.
constexpr int Side = 10000;

Scene PlainField()
{
    Scene scene;
    scene.Width = Side;
    scene.Height = Side;
    return scene;
}

int Below(Xoshiro256StarStar& random, int bound)
{
    return static_cast<int>(UniformBelow(random, static_cast<std::uint32_t>(bound)));
}

// A five-pointed star about a centre: ten vertices, concave at every inner one.
PolygonShape Star(int x, int y, int outer)
{
    PolygonShape star;
    for (int k = 0; k < 10; ++k) {
        const double radius = k % 2 == 0 ? outer : outer * 0.4;
        const double angle = k * std::numbers::pi / 5.0;
        star.Vertices.push_back({x + static_cast<int>(std::lround(radius * std::cos(angle))),
                                 y + static_cast<int>(std::lround(radius * std::sin(angle)))});
    }
    return star;
}

// 400 circles of radius 20 to 60 and 100 concave stars of radius 40 to 100,
// scattered over the field by a fixed seed.
Scene FieldOfObstacles()
{
    Scene scene = PlainField();
    Xoshiro256StarStar random(12345);
    for (int i = 0; i < 400; ++i)
        scene.Obstacles.push_back(CircularHole{Below(random, Side), Below(random, Side), 20 + Below(random, 41)});
    for (int i = 0; i < 100; ++i)
        scene.Obstacles.push_back(Star(Below(random, Side), Below(random, Side), 40 + Below(random, 61)));
    return scene;
}

void GenerateInPlainField(benchmark::State& state)
{
    const Scene scene = PlainField();
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateInScene(scene, static_cast<int>(state.range(0)), 1));
}

void GenerateAmongObstacles(benchmark::State& state)
{
    const Scene scene = FieldOfObstacles();
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateInScene(scene, static_cast<int>(state.range(0)), 1));
    state.counters["obstacles"] = static_cast<double>(scene.Obstacles.size());
}

}  // namespace

// The goal: the obstacles cost at most twice the plain field's time.
BENCHMARK(GenerateInPlainField)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateAmongObstacles)->Arg(1000000)->Unit(benchmark::kMillisecond);
