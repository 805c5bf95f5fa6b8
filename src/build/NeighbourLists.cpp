/*
 * Finds, for every node, the ids of the other nodes in range, in ascending order, as one long id
 * list with offsets that mark where each node's part ends. FindNeighbourLists sorts the nodes into
 * square cells at least as wide as the range, so only a node's own cell and the eight around it
 * need testing. With range 7.5 the side is 8: a node at x = 15 is in column 1, and its reach, 7.5
 * to 22.5, stays within columns 0 to 2. FindNeighbourListsAllPairs reaches the same lists without
 * cells.
 */
#include "NeighbourLists.h"

#include "RangeTest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct CellEntry {
    std::int64_t Row;
    std::int64_t Column;
    int Node;
};

// Leaves the node id out, so that a search lands on the first entry of a cell. The sort and the
// search must both keep to this order.
bool CellBefore(const CellEntry& a, std::int64_t row, std::int64_t column)
{
    return a.Row < row || (a.Row == row && a.Column < column);
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    // Division in C++ cuts towards zero: -7 / 10 gives 0 and is lowered to -1 here, while -20 / 10
    // stays -2. Otherwise cell 0 would be nearly twice as wide as the rest.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

// Cells are at least one pixel wide; a range that covers the whole 32-bit
// plane puts everything in one cell.
std::int64_t CellSide(double range)
{
    const double side = std::ceil(std::fabs(range));
    // Written as a negation so that NaN is caught too; casting it or an infinite side to an
    // integer would be undefined.
    if (!(side < 4294967296.0))
        return std::int64_t{1} << 33;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(side));
}

}  // namespace

NeighbourLists FindNeighbourLists(std::span<const NodePosition> nodes, double range)
{
    const std::int64_t side = CellSide(range);
    std::vector<CellEntry> cells;
    cells.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        cells.push_back({FloorDiv(nodes[i].Y, side), FloorDiv(nodes[i].X, side), static_cast<int>(i)});
    std::sort(cells.begin(), cells.end(), [](const CellEntry& a, const CellEntry& b) {
        return CellBefore(a, b.Row, b.Column) || (a.Row == b.Row && a.Column == b.Column && a.Node < b.Node);
    });

    NeighbourLists lists;
    lists.Offsets.reserve(nodes.size() + 1);
    std::vector<int> found;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const NodePosition& p = nodes[i];
        const std::int64_t row = FloorDiv(p.Y, side);
        const std::int64_t column = FloorDiv(p.X, side);
        found.clear();
        for (std::int64_t r = row - 1; r <= row + 1; ++r) {
            // The three cells of a row stand together in the sorted order.
            auto it = std::lower_bound(cells.begin(), cells.end(), CellEntry{r, column - 1, 0},
                                       [](const CellEntry& e, const CellEntry& key) { return CellBefore(e, key.Row, key.Column); });
            // The search may land past empty cells or in a later row, so the row and the last
            // column are checked at each entry.
            for (; it != cells.end() && it->Row == r && it->Column <= column + 1; ++it) {
                const int j = it->Node;
                // A node is left out by its index, not its position, so another node on the same
                // spot is still tested.
                if (static_cast<std::size_t>(j) != i && !OutOfRange(p.X, p.Y, nodes[j].X, nodes[j].Y, range))
                    found.push_back(j);
            }
        }
        // The matches come in cell order; sorting them by id gives the order the all-pairs search
        // produces.
        std::sort(found.begin(), found.end());
        lists.Ids.insert(lists.Ids.end(), found.begin(), found.end());
        lists.Offsets.push_back(lists.Ids.size());
    }
    return lists;
}

// Takes n * n steps, 2,250,000 for 1,500 nodes, and needs no sort because j already rises.
NeighbourLists FindNeighbourListsAllPairs(std::span<const NodePosition> nodes, double range)
{
    NeighbourLists lists;
    lists.Offsets.reserve(nodes.size() + 1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            if (j != i && !OutOfRange(nodes[i].X, nodes[i].Y, nodes[j].X, nodes[j].Y, range))
                lists.Ids.push_back(static_cast<int>(j));
        }
        lists.Offsets.push_back(lists.Ids.size());
    }
    return lists;
}
