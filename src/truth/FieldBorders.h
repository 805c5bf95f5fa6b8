#pragma once

#include "model/NodePosition.h"
#include "truth/FieldTruth.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// What a border of a field is.
enum class BorderKind { Edge, Circle, Polygon, MaskRegion };

// "edge", "circle", "polygon", "mask".
std::string_view BorderKindName(BorderKind kind);

// One border of a field and the point a ring must wind around to enclose it:
// for the edge, the field's centre pixel (Width / 2, Height / 2); for a
// circle, its centre; for a polygon or a floor plan's region, its pixel
// farthest from its edge (of equals, the first in raster order).
struct FieldBorder {
    int Id = 0;
    BorderKind Kind = BorderKind::Edge;
    NodePosition Reference;
};

// The borders of a field, numbered: 0 the field's edge (its rectangle or
// its outline); then the scene's obstacles in their order; then the field's
// extra circles (FieldTruth::Holes); then each 8-connected region of a
// floor plan's black pixels, by its first pixel in raster order.
class FieldBorders {
public:
    explicit FieldBorders(const FieldTruth& field);
    ~FieldBorders();
    FieldBorders(FieldBorders&&) noexcept;
    FieldBorders& operator=(FieldBorders&&) noexcept;

    std::span<const FieldBorder> Borders() const;

    // The border nearest to each position, by the band's distance; of
    // borders at the same distance, the lowest number. Shared among the
    // cores, with the same answers for any thread count.
    std::vector<int> NearestOf(std::span<const NodePosition> positions) const;

private:
    struct Index;
    std::vector<FieldBorder> borders_;
    std::unique_ptr<const Index> index_;
};
