// A floor plan of 4000 x 4000 pixels: reading its PNG and making its
// distance transform, together well under a second on two cores.
#include "scene/MaskDistance.h"
#include "scene/MaskFile.h"

#include "core/PngImages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int Side = 4000;
constexpr std::size_t Budget = std::size_t{1} << 30;

// Rooms 500 pixels wide behind walls 8 thick, a door in each, and seeded
// furniture: white floor, black walls, as a drawn plan would be.
PngPicture FloorPlan()
{
    PngPicture picture{Side, Side, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}, {}};
    // One byte per pixel, row after row, 16,000,000 in all. The other loops here depend on this
    // layout when they index y * Side + x.
    picture.Samples.assign(static_cast<std::size_t>(Side) * Side, 255);
    // Blackens a half-open rectangle clipped to the picture, so callers may pass corners outside
    // it: the wall at 0 spans -4 to 4 and keeps columns 0 to 3.
    auto paint = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(Side, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Side, x1); ++x)
                picture.Samples[static_cast<std::size_t>(y) * Side + static_cast<std::size_t>(x)] = 0;
    };
    // The bound is inclusive so that the far border gets its wall too: at 4000 the clipping leaves
    // pixels 3996 to 3999.
    for (int wall = 0; wall <= Side; wall += 500) {
        paint(wall - 4, 0, wall + 4, Side);
        paint(0, wall - 4, Side, wall + 4);
    }
    // Doors are cut after the walls, or the walls would paint over them. Each is 80 pixels high
    // and goes through the vertical wall at a room's left side. The leftmost wall starts at x =
    // -4, hence the check on x; y needs none, as it ends at 3500 + 279 = 3779.
    for (int room = 0; room < Side; room += 500)
        for (int other = 0; other < Side; other += 500) {
            for (int y = other + 200; y < other + 280; ++y)
                for (int x = room - 4; x < room + 4; ++x)
                    if (x >= 0)
                        picture.Samples[static_cast<std::size_t>(y) * Side + static_cast<std::size_t>(x)] = 255;
        }
    std::mt19937 random(4000);
    std::uniform_int_distribution<int> where(0, Side - 1);
    std::uniform_int_distribution<int> size(10, 60);
    // Painted last, so a piece may overlap a wall or stand in a door; paint clips those that reach
    // past the right or bottom side.
    for (int piece = 0; piece < 600; ++piece) {
        const int x = where(random);
        const int y = where(random);
        paint(x, y, x + size(random), y + size(random));
    }
    return picture;
}

const std::string& FloorPlanFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tarvolen-bench-floor-plan.png").string();
        // The stream is a temporary, closed at the end of this statement, so the file is written
        // out before its path is returned.
        std::ofstream(file, std::ios::binary) << EncodePng(FloorPlan());
        return file;
    }();
    return path;
}

}  // namespace

static void ReadFloorPlan(benchmark::State& state)
{
    // Fetched before the loop, which keeps drawing and encoding the plan out of the reading time.
    const std::string& path = FloorPlanFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSceneMask(path, Budget));
}
BENCHMARK(ReadFloorPlan)->Unit(benchmark::kMillisecond)->UseRealTime();

static void FloorPlanDistance(benchmark::State& state)
{
    // Read once outside the loop, so only the distance transform is timed.
    const SceneMask mask = ReadSceneMask(FloorPlanFile(), Budget);
    for (auto _ : state)
        benchmark::DoNotOptimize(MaskDistance(mask));
}
BENCHMARK(FloorPlanDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goal: at most a second for both.
static void ReadFloorPlanAndDistance(benchmark::State& state)
{
    const std::string& path = FloorPlanFile();
    for (auto _ : state) {
        // Read afresh on every pass, so each one pays for both steps.
        const SceneMask mask = ReadSceneMask(path, Budget);
        benchmark::DoNotOptimize(MaskDistance(mask));
    }
}
BENCHMARK(ReadFloorPlanAndDistance)->Unit(benchmark::kMillisecond)->UseRealTime();
