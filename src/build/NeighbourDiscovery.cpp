/*
 * Works out which nodes lie in radio range of each other and gives every node its degree and an
 * array of copies of its neighbours. The links are found as plain ids first, so their number is
 * known and checked against the memory budget before the arrays are reserved. The average degree
 * then goes to the memo and onto the end of the caption.
 */
#include "NeighbourDiscovery.h"

#include "DegreeText.h"
#include "NeighbourLists.h"
#include "model/Errors.h"

#include <vector>

namespace {

std::vector<NodePosition> Positions(const NetworkState& network)
{
    std::vector<NodePosition> positions(static_cast<std::size_t>(network.NodeCount));
    for (int i = 0; i < network.NodeCount; ++i)
        positions[i] = {network.Nodes[i].X, network.Nodes[i].Y};
    return positions;
}

void CheckMemoryBudget(const NeighbourLists& lists, std::size_t budget)
{
    const std::size_t links = lists.Links();
    // The product is taken in floating point because it could overflow an integer for a huge
    // number of links. A need equal to the budget still passes.
    const long double bytes = static_cast<long double>(links) * sizeof(Node_Attribute);
    if (bytes > static_cast<long double>(budget))
        throw MemoryBudgetExceeded("The network has " + std::to_string(links) + " links; their neighbour arrays need " +
                                   std::to_string(static_cast<unsigned long long>(bytes)) + " bytes, more than the memory budget of " +
                                   std::to_string(budget) + " bytes");
}

}  // namespace

void DiscoverNeighbours(NetworkState& network, NetworkDisplay& display)
{
    // Cleared before anything can throw, so an empty network or one over the budget leaves a sum
    // of 0, not the previous one.
    network.DegreeSum = 0.0;
    if (network.NodeCount == 0)
        throw InvalidFloatingPointOperation();
    const NeighbourLists lists = FindNeighbourLists(Positions(network), network.CommRange);
    CheckMemoryBudget(lists, network.MemoryBudget);

    // All records get their Degree, array and Mark before any is copied, so
    // every copy carries its node's final values.
    Node_Attribute* slots = network.Neighbours().Reserve(lists.Links());
    for (int i = 0; i < network.NodeCount; ++i) {
        Node_Attribute& node = network.Nodes[i];
        node.Degree = static_cast<int>(lists.Degree(i));
        // All nodes share one block: degrees 2, 0 and 3 start at slots 0, 2 and 2. A node without
        // neighbours thus points at slots that are not its own, and Degree must bound every read.
        node.Neighbours = slots + lists.Offsets[i];
        node.Mark = -1;
        network.DegreeSum += node.Degree;
    }
    // Slot and id share the index `link`, which is what makes the offsets set above fit the
    // copies.
    for (std::size_t link = 0; link < lists.Links(); ++link)
        network.Neighbours().BuildCopy(link, network.Nodes[lists.Ids[link]]);

    const std::string average =
        std::string(AverageDegreeLabel) + AverageDegreeText(network.DegreeSum, network.NodeCount, display.DecimalSeparator());
    display.AddMemoLine(average);
    display.SetCaption(display.Caption() + " " + average);
}
