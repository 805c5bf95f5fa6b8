#include "network/NeighbourDiscovery.h"

#include "network/DegreeText.h"
#include "network/NeighbourLists.h"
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

std::string Bytes(unsigned long long count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

// Checked once the links are counted and before anything is allocated per
// link: each takes a record copy and its index in the neighbour lists.
void CheckMemoryBudget(std::size_t links, std::size_t budget)
{
    const long double bytes = static_cast<long double>(links) * (sizeof(Node_Attribute) + sizeof(int));
    if (bytes > static_cast<long double>(budget))
        throw MemoryBudgetExceeded("The network has " + std::to_string(links) + " links; their neighbour arrays need " +
                                   Bytes(static_cast<unsigned long long>(bytes)) + ", more than the memory budget of " +
                                   Bytes(budget));
}

// The sources of consecutive copies lie anywhere in the node array; asking
// for them a few links ahead hides most of the wait for memory.
void BuildNeighbourCopies(NetworkState& network, const NeighbourLists& lists)
{
    constexpr std::size_t ahead = 8;
    const std::size_t links = lists.Links();
    for (std::size_t link = 0; link < links; ++link) {
        if (link + ahead < links)
            __builtin_prefetch(&network.Nodes[lists.Ids[link + ahead]]);
        network.Neighbours().BuildCopy(link, network.Nodes[lists.Ids[link]]);
    }
}

}  // namespace

AverageDegree DiscoverNeighbours(NetworkState& network, NetworkDisplay& display)
{
    if (network.NodeCount == 0) {
        network.DegreeSum = 0.0;
        throw InvalidFloatingPointOperation();
    }
    const NeighbourSearch search(Positions(network), network.CommRange);
    std::vector<std::size_t> offsets = search.CountLinks();
    CheckMemoryBudget(offsets.back(), network.MemoryBudget);
    const NeighbourLists lists = search.Lists(std::move(offsets));
    // Reset only once the network is accepted: a refused one keeps the sum of its degrees.
    network.DegreeSum = 0.0;

    // All records get their Degree, array and Mark before any is copied, so
    // every copy carries its node's final values.
    Node_Attribute* slots = network.Neighbours().Reserve(lists.Links());
    for (int i = 0; i < network.NodeCount; ++i) {
        Node_Attribute& node = network.Nodes[i];
        node.Degree = static_cast<int>(lists.Degree(i));
        node.Neighbours = slots + lists.Offsets[i];
        node.Mark = -1;
        network.DegreeSum += node.Degree;
    }
    BuildNeighbourCopies(network, lists);

    AverageDegree average{network.DegreeSum, network.DegreeSum / network.NodeCount,
                          AverageDegreeText(network.DegreeSum, network.NodeCount, display.DecimalSeparator())};
    const std::string line = std::string(AverageDegreeLabel) + average.Text;
    display.AddMemoLine(line);
    display.AppendToCaption(" " + line);
    return average;
}
