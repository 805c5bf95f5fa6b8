/*
 * Answers point-in-polygon queries from an index built once in the constructor. The constructor
 * splits the rows the vertices span into equal bands, counts the edges reaching each, turns the
 * counts into start offsets and then fills in the edge numbers. Contains picks the band of the
 * position's row and runs the edge and crossing tests on that band's list alone.
 */
#include "scene/OutlineRows.h"

#include "scene/PlaneTurn.h"

#include <algorithm>
#include <cmath>

OutlineRows::OutlineRows(const std::vector<NodePosition>& vertices) : vertices_(vertices)
{
    const std::size_t n = vertices_.size();
    if (n == 0)
        return;
    const auto [low, high] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                 [](const NodePosition& a, const NodePosition& b) { return a.Y < b.Y; });
    firstRow_ = low->Y;
    const std::int64_t span = std::int64_t{high->Y} - low->Y + 1;
    // About one edge a band when they spread evenly over the rows.
    bandHeight_ = static_cast<int>(std::max<std::int64_t>(1, span / static_cast<std::int64_t>(n)));
    // Rounded up, so a partial last band still counts: 5 vertices over 11 rows give height 2 and 6
    // bands.
    const auto bands = static_cast<std::size_t>((span + bandHeight_ - 1) / bandHeight_);
    bandStart_.assign(bands + 1, 0);
    auto forEachBand = [&](std::size_t edge, auto&& visit) {
        const NodePosition& a = vertices_[edge];
        const NodePosition& b = vertices_[(edge + 1) % n];
        const auto first = static_cast<std::size_t>((std::int64_t{std::min(a.Y, b.Y)} - firstRow_) / bandHeight_);
        const auto last = static_cast<std::size_t>((std::int64_t{std::max(a.Y, b.Y)} - firstRow_) / bandHeight_);
        for (std::size_t band = first; band <= last; ++band)
            visit(band);
    };
    // Each count goes one slot late, so that the running sum below turns slot b into the start of
    // band b.
    for (std::size_t e = 0; e < n; ++e)
        forEachBand(e, [&](std::size_t band) { ++bandStart_[band + 1]; });
    for (std::size_t b = 0; b < bands; ++b)
        bandStart_[b + 1] += bandStart_[b];
    edges_.resize(bandStart_[bands]);
    std::vector<std::uint32_t> next(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t e = 0; e < n; ++e)
        forEachBand(e, [&](std::size_t band) { edges_[next[band]++] = static_cast<std::uint32_t>(e); });
}

bool OutlineRows::Contains(const NodePosition& position) const
{
    // With no vertices bandStart_ is empty too, and its size less one would wrap round.
    if (vertices_.empty())
        return false;
    const std::int64_t offset = std::int64_t{position.Y} - firstRow_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(bandStart_.size() - 1) * bandHeight_)
        return false;
    const auto band = static_cast<std::size_t>(offset / bandHeight_);
    const std::size_t n = vertices_.size();
    bool inside = false;
    // An edge may be in several bands but is listed once in each, so it flips the parity at most
    // once.
    for (std::size_t at = bandStart_[band]; at < bandStart_[band + 1]; ++at) {
        const std::size_t e = edges_[at];
        const NodePosition& a = vertices_[e];
        const NodePosition& b = vertices_[(e + 1) % n];
        if (OnSegment(a, b, position))
            return true;
        // The crossing rule of PolygonShape::Contains, on the edges of this band alone.
        if (CrossesRayRight(a, b, position))
            inside = !inside;
    }
    return inside;
}
