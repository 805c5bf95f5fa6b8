/*
 * Packs all neighbour lists into one array, ordered by the grid cell of the node that owns them.
 * Sorting the ids by cell fixes the slots, a running sum of the degrees fixes where each slot's
 * list starts, and a last pass translates neighbour ids into slots.
 */
#include "detect/CellOrderedLinks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

std::vector<int> IdsByCell(const NetworkState& network, int first, int last)
{
    // The lower bound of 1 keeps a zero range from dividing by zero.
    const double side = std::max(1.0, network.CommRange);
    // Y leads the key, which gives rows. Rounding down keeps -0.5 and 0.5 in different cells,
    // where truncation would merge them.
    const auto cell = [&](int i) {
        const Node_Attribute& node = network.Nodes[i];
        return std::pair{static_cast<long long>(std::floor(node.Y / side)), static_cast<long long>(std::floor(node.X / side))};
    };
    std::vector<std::pair<std::pair<long long, long long>, int>> keyed;
    keyed.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i)
        keyed.emplace_back(cell(i), i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

CellOrderedLinks::CellOrderedLinks(const NetworkState& network) : ids_(IdsByCell(network, 0, network.NodeCount))
{
    const int count = static_cast<int>(ids_.size());
    std::vector<int> slotOf(ids_.size());
    offsets_.assign(ids_.size() + 1, 0);
#pragma omp parallel for schedule(static, 4096)
    for (int slot = 0; slot < count; ++slot) {
        const int id = ids_[static_cast<std::size_t>(slot)];
        slotOf[static_cast<std::size_t>(id)] = slot;
        // Stored one place late, so that the sum yields starts: degrees 2, 0, 3 become 0, 2, 2, 5.
        offsets_[static_cast<std::size_t>(slot) + 1] = static_cast<std::size_t>(network.Nodes[id].Degree);
    }
    std::partial_sum(offsets_.begin(), offsets_.end(), offsets_.begin());
    slots_.resize(offsets_.back());
#pragma omp parallel for schedule(static, 4096)
    // This needs the finished slotOf, as neighbours may have any slot. Each pass writes only its
    // own range.
    for (int slot = 0; slot < count; ++slot) {
        const Node_Attribute& node = network.Nodes[ids_[static_cast<std::size_t>(slot)]];
        const auto from = slots_.begin() + static_cast<std::ptrdiff_t>(offsets_[static_cast<std::size_t>(slot)]);
        std::transform(node.Neighbours, node.Neighbours + node.Degree, from,
                       [&](int id) { return slotOf[static_cast<std::size_t>(id)]; });
        std::sort(from, from + node.Degree);
    }
}
