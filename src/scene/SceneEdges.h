#pragma once

#include "model/CircularHole.h"
#include "model/NodePosition.h"
#include "scene/EdgeDistance.h"
#include "scene/Scene.h"

#include <cstdint>
#include <span>
#include <vector>

// The nearest border of a position and how far it lies. Border 0 is the
// field's edge (its outline when it has one), border k the obstacle k - 1 in
// the scene's order, and the extra circles follow the obstacles.
struct NearestBorder {
    double Distance = 0.0;
    int Border = 0;

    friend bool operator==(const NearestBorder&, const NearestBorder&) = default;
};

// Every edge of a scene's borders: the field's rectangle of pixel positions
// (0 to Width - 1, 0 to Height - 1) or its outline, each polygon's sides and
// each circle, bucketed in square cells so that a position looks at the
// cells near it alone. A band asks with cells about one range wide.
class SceneEdges {
public:
    SceneEdges(const Scene& scene, std::span<const CircularHole> extraCircles, double cellSide);

    // Exact: whether some border lies closer to the position than the range.
    bool Near(const NodePosition& position, const ExactRange& range) const;
    // The nearest border, widening ring by ring from the position's cell;
    // of borders at the same distance, the lowest number.
    NearestBorder Nearest(const NodePosition& position) const;

    // The same answers by a look at every edge: what the index must agree with.
    bool NearByEveryEdge(const NodePosition& position, const ExactRange& range) const;
    NearestBorder NearestByEveryEdge(const NodePosition& position) const;

    bool Empty() const { return segments_.empty() && circles_.empty(); }

private:
    struct Segment {
        SegmentEdge Edge;
        int Border;
    };
    struct Circle {
        CircularHole Edge;
        int Border;
    };

    void AddBorders(const Scene& scene, std::span<const CircularHole> extraCircles);
    void LayOutGrid(double cellSide);
    template <typename Visit> void ForEachCellOf(std::uint32_t edge, Visit&& visit) const;
    void FillCells();
    bool EdgeCloserThan(std::uint32_t edge, const NodePosition& position, const ExactRange& range) const;
    void Consider(std::uint32_t edge, const NodePosition& position, NearestBorder& best, bool& found) const;
    std::span<const std::uint32_t> Cell(long long column, long long row) const;

    std::vector<Segment> segments_;
    std::vector<Circle> circles_;
    // Cells of side cell_ from (originX_, originY_), row by row; the edges of
    // cell c are cellEdges_[cellStart_[c] .. cellStart_[c + 1]), segments
    // first by number, then circles after segments_.size().
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    long long columns_ = 0;
    long long rows_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellEdges_;
};
