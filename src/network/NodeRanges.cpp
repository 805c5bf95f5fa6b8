/*
 * Turns one common range into a range for each node, or returns an empty vector when the model has
 * no per-node ranges. The region factors are checked once up front. Then each node's range is
 * worked out from its position, its index and the model's seed alone, so the loop's iterations
 * share no written state.
 */
#include "network/NodeRanges.h"

#include "network/NodeDraw.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

void RefuseBadFactors(const LinkModel& model)
{
    // The test is negated so that NaN, which fails every comparison, is refused along with zero
    // and negatives; infinity needs the second test.
    for (const RangeRegion& region : model.RangeRegions)
        if (!(region.Factor > 0.0) || !std::isfinite(region.Factor))
            throw LinkModelError("a range region's factor must be a positive number, not " + std::to_string(region.Factor));
}

double RegionFactor(const LinkModel& model, const NodePosition& position)
{
    // Regions may overlap: the first in the list wins, so their order matters.
    for (const RangeRegion& region : model.RangeRegions)
        if (region.Area.Contains(position))
            return region.Factor;
    return 1.0;
}

}  // namespace

std::vector<double> NodeRanges(const LinkModel& model, std::span<const NodePosition> nodes, double range)
{
    if (!model.HasNodeRanges())
        return {};
    // Done before the parallel loop, since an exception must not leave an OpenMP region.
    RefuseBadFactors(model);
    const bool spread = model.Model == LinkModel::Kind::Ranges;
    std::vector<double> ranges(nodes.size());
    const auto count = static_cast<std::int64_t>(nodes.size());
    // Each node's range is its own: shared among the cores, the same for any number of them.
#pragma omp parallel for schedule(static)
    for (std::int64_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // With Spread 0.25 a NodeDraw of 0.75 gives 0.75 + 0.5 · 0.75 = 1.125; a range of 40 in a
        // region of factor 0.5 then becomes 22.5.
        const double draw = spread ? 1.0 - model.Spread + 2.0 * model.Spread * NodeDraw(model.Seed, static_cast<int>(k)) : 1.0;
        ranges[i] = range * RegionFactor(model, nodes[i]) * draw;
    }
    return ranges;
}
