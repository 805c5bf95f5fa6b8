/*
 * Tells whether a pixel lies in an obstacle without trying them all. The constructor cuts the
 * field into square cells and lists in each cell the obstacles whose bounding boxes reach it, as
 * indexes in one flat array that cellStart_ divides. AnyContains finds the pixel's cell and runs
 * the exact shape test on that cell's list alone.
 */
#include "scene/ObstacleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace {

struct Box {
    std::int64_t X0, Y0, X1, Y1;  // inclusive
};

// A negative radius counts as 0. A polygon without vertices keeps its inverted box, which later
// reaches no cell.
Box BoundsOf(const Obstacle& obstacle)
{
    if (const auto* circle = std::get_if<CircularHole>(&obstacle)) {
        const std::int64_t r = std::max(circle->Radius, 0);
        return {circle->CentreX - r, circle->CentreY - r, circle->CentreX + r, circle->CentreY + r};
    }
    Box box{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
            std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
    for (const NodePosition& v : std::get<PolygonShape>(obstacle).Vertices) {
        box = {std::min<std::int64_t>(box.X0, v.X), std::min<std::int64_t>(box.Y0, v.Y),
               std::max<std::int64_t>(box.X1, v.X), std::max<std::int64_t>(box.Y1, v.Y)};
    }
    return box;
}

bool Holds(const Obstacle& obstacle, const NodePosition& position)
{
    return std::visit([&](const auto& shape) { return shape.Contains(position); }, obstacle);
}

}  // namespace

ObstacleGrid::ObstacleGrid(const Scene& scene) : obstacles_(scene.Obstacles)
{
    // Returning here leaves cellStart_ empty, which AnyContains takes as no obstacles.
    if (obstacles_.empty() || scene.Width <= 0 || scene.Height <= 0)
        return;
    // About four cells an obstacle: a thousand small obstacles leave a cell
    // a few of them, and the grid stays no larger than its obstacles' lists.
    const double area = static_cast<double>(scene.Width) * static_cast<double>(scene.Height);
    // A 1000 x 1000 field with 1000 obstacles gives sqrt(1000000 / 4000) = 15.8, so cells of 16
    // pixels and, rounding up, 63 columns and 63 rows. The floor of 1 keeps the later divisions
    // valid.
    cell_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(area / (4.0 * static_cast<double>(obstacles_.size()))))));
    columns_ = (scene.Width + cell_ - 1) / cell_;
    rows_ = (scene.Height + cell_ - 1) / cell_;
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    // Only the field's pixels are ever asked about: a box is cut to the field.
    auto forEachCell = [&](const Obstacle& obstacle, auto&& visit) {
        const Box box = BoundsOf(obstacle);
        const std::int64_t x0 = std::max<std::int64_t>(box.X0, 0), y0 = std::max<std::int64_t>(box.Y0, 0);
        const std::int64_t x1 = std::min<std::int64_t>(box.X1, scene.Width - 1);
        const std::int64_t y1 = std::min<std::int64_t>(box.Y1, scene.Height - 1);
        if (x0 > x1 || y0 > y1)
            return;
        for (std::int64_t j = y0 / cell_; j <= y1 / cell_; ++j) {
            for (std::int64_t i = x0 / cell_; i <= x1 / cell_; ++i)
                visit(static_cast<std::size_t>(j * columns_ + i));
        }
    };
    // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3 are
    // held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const Obstacle& obstacle : obstacles_)
        forEachCell(obstacle, [&](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cellObstacles_.resize(cellStart_[cells]);
    // Each cell's next free slot. This pass must visit the same cells as the counting pass, or
    // lists would run into each other.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t k = 0; k < obstacles_.size(); ++k)
        forEachCell(obstacles_[k], [&](std::size_t c) { cellObstacles_[next[c]++] = static_cast<std::uint32_t>(k); });
}

// The position must already be known to lie within the grid, as nothing is checked here.
std::span<const std::uint32_t> ObstacleGrid::CellAt(const NodePosition& position) const
{
    const auto c = static_cast<std::size_t>(position.Y / cell_) * static_cast<std::size_t>(columns_) +
                   static_cast<std::size_t>(position.X / cell_);
    return std::span<const std::uint32_t>(cellObstacles_).subspan(cellStart_[c], cellStart_[c + 1] - cellStart_[c]);
}

bool ObstacleGrid::AnyContains(const NodePosition& position) const
{
    // Negatives need their own test, because division truncates towards zero: -3 / 16 is 0, which
    // would pass for the first cell.
    if (cellStart_.empty() || position.X < 0 || position.Y < 0 || position.X / cell_ >= columns_ ||
        position.Y / cell_ >= rows_)
        return false;
    for (const std::uint32_t k : CellAt(position)) {
        if (Holds(obstacles_[k], position))
            return true;
    }
    return false;
}
