/*
 * Builds one of eight ready-made scenes, chosen by name, for a field of a given size. BuiltInScene
 * looks the name up, checks the size and calls the maker at the same index. The makers start from
 * PlainField and add obstacles, a deployment or a range region. Coordinates stay in double until a
 * shape is made, where Pixel rounds them. Each polygon is tested with PolygonFault and dropped
 * when it fails, so a tiny field loses shapes instead of failing. The makers check neither sides
 * nor node count themselves, so CheckSize has to run before them.
 */
#include "scene/BuiltInScenes.h"

#include "model/QuotedExcerpt.h"
#include "scene/PolygonSimplicity.h"
#include "scene/SceneFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// The order is a contract: BuiltInScene uses a name's position here as the index into its table of
// makers, so both lists must change together.
constexpr std::array<std::string_view, 8> Names{"circles",        "concave",  "many-small", "corridors",
                                                "perturbed-grid", "clusters", "gradient",   "range-dip"};

// Halves round away from zero, so 10.5 gives 11 and -2.5 gives -3; walls that start outside the
// field do have negative coordinates.
int Pixel(double value) { return static_cast<int>(std::lround(value)); }

PolygonShape Rectangle(double x0, double y0, double x1, double y1)
{
    // The corners go round the outline without crossing. If two opposite sides round to the same
    // pixel the corners coincide, which is why callers test the result before keeping it.
    return {{{Pixel(x0), Pixel(y0)}, {Pixel(x1), Pixel(y0)}, {Pixel(x1), Pixel(y1)}, {Pixel(x0), Pixel(y1)}}};
}

// A box of walls tx and ty thick, open on its right side between the walls.
PolygonShape OpenRight(double x0, double y0, double x1, double y1, double tx, double ty)
{
    // The notch lies between y0 + ty and y1 - ty, so ty must stay below half the height. A box 30
    // high with ty 10 keeps an opening of 10.
    return {{{Pixel(x0), Pixel(y0)},
             {Pixel(x1), Pixel(y0)},
             {Pixel(x1), Pixel(y0 + ty)},
             {Pixel(x0 + tx), Pixel(y0 + ty)},
             {Pixel(x0 + tx), Pixel(y1 - ty)},
             {Pixel(x1), Pixel(y1 - ty)},
             {Pixel(x1), Pixel(y1)},
             {Pixel(x0), Pixel(y1)}}};
}

// The same box open on its left side.
PolygonShape OpenLeft(double x0, double y0, double x1, double y1, double tx, double ty)
{
    // Here the solid wall is the right one, and the notch reaches from x0 in to x1 - tx.
    return {{{Pixel(x0), Pixel(y0)},
             {Pixel(x1), Pixel(y0)},
             {Pixel(x1), Pixel(y1)},
             {Pixel(x0), Pixel(y1)},
             {Pixel(x0), Pixel(y1 - ty)},
             {Pixel(x1 - tx), Pixel(y1 - ty)},
             {Pixel(x1 - tx), Pixel(y0 + ty)},
             {Pixel(x0), Pixel(y0 + ty)}}};
}

// The same box open at its top (the side of smaller y).
PolygonShape OpenTop(double x0, double y0, double x1, double y1, double tx, double ty)
{
    // tx is the thickness of the two upright walls and ty that of the floor joining them.
    return {{{Pixel(x0), Pixel(y0)},
             {Pixel(x0 + tx), Pixel(y0)},
             {Pixel(x0 + tx), Pixel(y1 - ty)},
             {Pixel(x1 - tx), Pixel(y1 - ty)},
             {Pixel(x1 - tx), Pixel(y0)},
             {Pixel(x1), Pixel(y0)},
             {Pixel(x1), Pixel(y1)},
             {Pixel(x0), Pixel(y1)}}};
}

void AddIfSimple(Scene& scene, PolygonShape polygon)
{
    // A failing polygon is dropped without a word to the caller, so a scene can end up with fewer
    // obstacles than its maker lists.
    if (!PolygonFault(polygon.Vertices))
        scene.Obstacles.emplace_back(std::move(polygon));
}

Scene PlainField(const SceneSize& size)
{
    Scene scene;
    scene.Width = size.Width;
    scene.Height = size.Height;
    return scene;
}

// Walls of a box at least 3 ranges thick, yet at most a third of the box, so that its opening stays.
Scene Concave(const SceneSize& size)
{
    Scene scene = PlainField(size);
    const double w = size.Width;
    const double h = size.Height;
    // The cap of a third of the box wins over the 3 ranges. On a field 1000 wide the first box is
    // 340 wide: range 20 gives max(70, 60) = 70, while range 50 asks for 150 and gets 113.3.
    const auto thick = [&size](double fraction, double side, double box) {
        return std::min(std::max(fraction * side, 3.0 * size.Range), box / 3.0);
    };
    struct Box {
        double X0, Y0, X1, Y1;
        PolygonShape (*Shape)(double, double, double, double, double, double);
    };
    // The boxes keep apart at any field size: the upper two are separated between 0.42 and 0.56 of
    // the width, and the third starts at 0.58 of the height, below both.
    const Box boxes[] = {{0.08 * w, 0.08 * h, 0.42 * w, 0.46 * h, OpenRight},
                         {0.56 * w, 0.12 * h, 0.92 * w, 0.46 * h, OpenTop},
                         {0.30 * w, 0.58 * h, 0.72 * w, 0.92 * h, OpenLeft}};
    for (const Box& box : boxes) {
        const double tx = thick(0.07, w, box.X1 - box.X0);
        const double ty = thick(0.07, h, box.Y1 - box.Y0);
        AddIfSimple(scene, box.Shape(box.X0, box.Y0, box.X1, box.Y1, tx, ty));
    }
    return scene;
}

// Rows 2.5 ranges apart at the holes' edges, every other row shifted by half a step.
Scene ManySmall(const SceneSize& size)
{
    Scene scene = PlainField(size);
    // Rounded up so that a hole never shrinks below 1.2 ranges: range 9 gives 10.8, hence 11, and
    // a step of 22 + 22.5 = 44.5.
    const int radius = std::max(1, static_cast<int>(std::ceil(1.2 * size.Range)));
    const double step = 2.0 * radius + 2.5 * size.Range;
    // With alternate rows shifted by half a step, this height puts diagonal neighbours a full step
    // apart too: (step/2)² + (3/4)·step² = step².
    const double rowStep = step * std::sqrt(3.0) / 2.0;
    const double margin = radius + 0.5 * step;
    // Counted before they are made: a field of a million pixels a side would hold hundreds of millions.
    const double rows = std::max(0.0, std::floor((size.Height - 2 * margin) / rowStep) + 1);
    // A field narrower than two margins counts as zero columns. Shifted rows are counted as full
    // ones, so the product can run slightly high; being in double, it cannot overflow an int.
    const double columns = std::max(0.0, std::floor((size.Width - 2 * margin) / step) + 1);
    if (rows * columns > SceneLimits::MaxObstacles)
        throw std::invalid_argument("many-small: a field of " + std::to_string(size.Width) + "x" +
                                    std::to_string(size.Height) + " pixels would hold about " +
                                    std::to_string(static_cast<long long>(rows * columns)) + " holes, more than the " +
                                    std::to_string(SceneLimits::MaxObstacles) + " a scene may have");
    int row = 0;
    // Positions add up in double and are rounded only per hole. Rounding the step itself, 44.5 for
    // instance, would drift by half a pixel with each hole.
    for (double y = margin; y <= size.Height - margin; y += rowStep, ++row) {
        for (double x = margin + (row % 2 ? step / 2.0 : 0.0); x <= size.Width - margin; x += step)
            scene.Obstacles.emplace_back(CircularHole{Pixel(x), Pixel(y), radius});
    }
    return scene;
}

// A wall across the field at height y, ty thick, reaching tx past both
// edges, cut by doorways centred at `doors`.
void AddWallWithDoors(Scene& scene, double y, double tx, double ty, double width, std::span<const double> doors,
                      double doorWidth)
{
    // The left end of the next piece of wall. The doors must come in ascending order, since each
    // piece runs from the previous doorway to the next. With width 600, doors at 100, 300 and 500
    // and doorWidth 72, the pieces are -tx to 64, 136 to 264, 336 to 464 and 536 to 600 + tx.
    double from = -tx;
    for (const double door : doors) {
        AddIfSimple(scene, Rectangle(from, y - ty / 2, door - doorWidth / 2, y + ty / 2));
        from = door + doorWidth / 2;
    }
    AddIfSimple(scene, Rectangle(from, y - ty / 2, width + tx, y + ty / 2));
}

Scene Corridors(const SceneSize& size)
{
    Scene scene = PlainField(size);
    const double w = size.Width;
    const double h = size.Height;
    // The side of the square that each node would have to itself: 600x600 pixels with 400 nodes
    // give 30, and so walls at least 45 thick.
    const double spacing = std::sqrt(w * h / size.Nodes);
    // Thick enough for the α-truth's empty disk to fit in a wall, so that the truth sees the walls.
    const double tx = std::max({0.025 * w, 1.5 * spacing, 2.5 * size.Range, 2.0});
    // The floor of 2 pixels keeps a wall from rounding away on a small field.
    const double ty = std::max({0.025 * h, 1.5 * spacing, 2.5 * size.Range, 2.0});
    const double doorWidth = std::max(0.12 * w, 2.5 * size.Range);
    // One doorway in the middle of each third of the width, matching the room walls at w/3 and
    // 2w/3.
    const std::array<double, 3> doors{w / 6, w / 2, 5 * w / 6};
    AddWallWithDoors(scene, h / 3, tx, ty, w, doors, doorWidth);
    AddWallWithDoors(scene, 2 * h / 3, tx, ty, w, doors, doorWidth);
    // The walls between the rooms, from past the field's edge to the corridor's walls.
    for (const double x : {w / 3, 2 * w / 3}) {
        // Ends on the centre line of the corridor's wall, overlapping it by ty / 2, so that no gap
        // opens where they meet.
        AddIfSimple(scene, Rectangle(x - tx / 2, -ty, x + tx / 2, h / 3));
        AddIfSimple(scene, Rectangle(x - tx / 2, 2 * h / 3, x + tx / 2, h + ty));
    }
    return scene;
}

Scene WithDeployment(const SceneSize& size, Deployment deployment)
{
    Scene scene = PlainField(size);
    scene.Placement = deployment;
    return scene;
}

Scene PerturbedGrid(const SceneSize& size)
{
    Deployment grid;
    grid.Rule = Deployment::Kind::Grid;
    // One lattice cell per node: 600x400 pixels with 600 nodes give sqrt(400) = 20. The cast comes
    // first because the product of two large sides would overflow an int.
    grid.Spacing = std::sqrt(static_cast<double>(size.Width) * size.Height / size.Nodes);
    grid.Jitter = 0.25;
    return WithDeployment(size, grid);
}

Scene Clusters(const SceneSize& size)
{
    Deployment clusters;
    clusters.Rule = Deployment::Kind::Clusters;
    clusters.Clusters = 8;
    // A field of 600x400 gives 24; the floor of 1 pixel takes over when the shorter side is below
    // about 17.
    clusters.Sigma = std::max(1.0, 0.06 * std::min(size.Width, size.Height));
    return WithDeployment(size, clusters);
}

Scene Gradient(const SceneSize& size)
{
    Deployment gradient;
    gradient.Rule = Deployment::Kind::Gradient;
    gradient.Ratio = 4.0;
    return WithDeployment(size, gradient);
}

Scene RangeDip(const SceneSize& size)
{
    Scene scene = PlainField(size);
    const double w = size.Width;
    const double h = size.Height;
    // Covers a quarter of the field's area; a side of 400 gives 100 to 300. It is a range region
    // and not an obstacle, so it cannot go through AddIfSimple and gets the same test here.
    PolygonShape square = Rectangle(w / 4, h / 4, 3 * w / 4, 3 * h / 4);
    if (!PolygonFault(square.Vertices))
        scene.RangeRegions.push_back({std::move(square), 0.5});
    return scene;
}

std::string NameList()
{
    std::string list;
    for (const std::string_view name : Names)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

void CheckSize(const SceneSize& size)
{
    // A default SceneSize, all zeros, is refused here.
    if (size.Width < 1 || size.Height < 1 || size.Width > SceneLimits::MaxSide || size.Height > SceneLimits::MaxSide)
        throw std::invalid_argument("a scene's field must have sides from 1 to " + std::to_string(SceneLimits::MaxSide) +
                                    " pixels");
    // Written as !(Range > 0) so that NaN, for which every comparison is false, is refused too.
    if (!(size.Range > 0) || !std::isfinite(size.Range) || size.Range > SceneLimits::MaxSide)
        throw std::invalid_argument("a scene's range must be a positive number up to the largest side");
    if (size.Nodes < 1)
        throw std::invalid_argument("a scene is made for at least one node");
}

}  // namespace

// The span views a constant of static lifetime, so callers may keep it.
std::span<const std::string_view> BuiltInSceneNames() { return Names; }

Scene BuiltInScene(std::string_view name, const SceneSize& size)
{
    using Maker = Scene (*)(const SceneSize&);
    // Sized by Names, so a maker left out at the end would compile as a null pointer and be called
    // by the last line.
    constexpr std::array<Maker, Names.size()> makers{PlainField, Concave, ManySmall, Corridors,
                                                     PerturbedGrid, Clusters, Gradient, RangeDip};
    const auto found = std::find(Names.begin(), Names.end(), name);
    if (found == Names.end())
        throw std::invalid_argument("unknown scene " + QuotedExcerpt(name) + ": the built-in scenes are " + NameList());
    // Comes after the lookup, so an unknown name is reported even when the size is bad as well.
    CheckSize(size);
    return makers[static_cast<std::size_t>(found - Names.begin())](size);
}
