/*
 * Compares two ways of finding which nodes lie near the edges of a polygon scene: BorderBand over
 * the whole field, and a plain loop testing nodes against every edge. Both draw on one seeded
 * field and one seeded node list, built on first use and shared afterwards. The two runs take
 * different node counts, so nodes_per_second is the figure to compare, not the time.
 */
#include "scene/SceneEdges.h"
#include "truth/BorderBand.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int FieldSide = 4000;
constexpr double Range = 18.0;

// A field of 4000 x 4000 with 1,000 concave polygons of 8 vertices, some
// 15 to 40 pixels across, seeded.
const FieldTruth& PolygonField()
{
    static const FieldTruth field = [] {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> place(0, FieldSide - 1);
        std::uniform_real_distribution<double> radius(7.5, 20.0);
        Scene scene;
        scene.Width = FieldSide;
        scene.Height = FieldSide;
        for (int k = 0; k < 1000; ++k) {
            // A centre may lie on the field's border, so vertices can fall up to 20 pixels outside
            // it, at negative coordinates too.
            const int cx = place(random), cy = place(random);
            PolygonShape polygon;
            for (int v = 0; v < 8; ++v) {
                // The angle advances by 45 degrees while the radius varies, so the outline goes
                // once round its centre without crossing itself. A short radius between two long
                // ones makes a dent: between two of 20 the chord passes 20 * cos(45°) = 14.1 from
                // the centre, so a vertex at 7.5 lies inside it.
                const double angle = 2.0 * std::numbers::pi * v / 8.0;
                const double r = radius(random);
                polygon.Vertices.push_back({cx + static_cast<int>(std::lround(r * std::cos(angle))),
                                            cy + static_cast<int>(std::lround(r * std::sin(angle)))});
            }
            scene.Obstacles.emplace_back(std::move(polygon));
        }
        FieldTruth made{FieldSide, FieldSide, Range, {}, 1, {}};
        // SceneBorderBandEveryEdge dereferences Geometry, so it must be set before the field is
        // handed out.
        made.Geometry = std::move(scene);
        return made;
    }();
    return field;
}

// A million seeded positions over the field, made once.
const std::vector<NodePosition>& FieldNodes()
{
    static const std::vector<NodePosition> nodes = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> place(0, FieldSide - 1);
        std::vector<NodePosition> made(1'000'000);
        // Braces evaluate left to right, so x is drawn before y and the sequence of draws is
        // fixed.
        for (NodePosition& p : made)
            p = {place(random), place(random)};
        return made;
    }();
    return nodes;
}

}  // namespace

// The band through the edges' cells, shared among the cores (OMP_NUM_THREADS).
static void SceneBorderBand(benchmark::State& state)
{
    const FieldTruth& field = PolygonField();
    const std::vector<NodePosition>& all = FieldNodes();
    // A view of the first nodes, without a copy; the argument must not exceed the million that
    // FieldNodes makes.
    const std::span<const NodePosition> nodes(all.data(), static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BorderBand(field, nodes));
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SceneBorderBand)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: every node against every edge, on one thread; a million
// nodes would take minutes, so it runs on fewer and counts its rate.
static void SceneBorderBandEveryEdge(benchmark::State& state)
{
    const FieldTruth& field = PolygonField();
    // Made before the loop, so only the node tests are timed here, whereas BorderBand is timed
    // with whatever it prepares from the field.
    const SceneEdges edges(*field.Geometry, field.Holes, field.Range);
    const ExactRange range(field.Range);
    const std::vector<NodePosition>& all = FieldNodes();
    for (auto _ : state) {
        // The count makes every test's result matter, so the compiler cannot drop the calls.
        int inBand = 0;
        for (int i = 0; i < state.range(0); ++i)
            inBand += edges.NearByEveryEdge(all[static_cast<std::size_t>(i)], range) ? 1 : 0;
        benchmark::DoNotOptimize(inBand);
    }
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
// One pass is up to 20,000 * 8,000 = 160 million pairs of node and polygon edge, enough to time
// without repeating.
BENCHMARK(SceneBorderBandEveryEdge)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
