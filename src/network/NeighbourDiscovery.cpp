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

// What the budget weighs: each link takes one id in the neighbour arrays.
std::size_t MostLinksWithin(std::size_t budget) { return budget / sizeof(int); }

// Checked for links given, before anything is allocated per link.
void CheckMemoryBudget(std::size_t links, std::size_t budget)
{
    const long double bytes = static_cast<long double>(links) * sizeof(int);
    if (bytes > static_cast<long double>(budget))
        throw MemoryBudgetExceeded("The network has " + std::to_string(links) + " links; their neighbour arrays need " +
                                   Bytes(static_cast<unsigned long long>(bytes)) + ", more than the memory budget of " +
                                   Bytes(budget));
}

// A count stops as soon as it passes the budget, so it names the most links
// that fit, not how many there are.
MemoryBudgetExceeded PassedMemoryBudget(std::size_t budget)
{
    return MemoryBudgetExceeded("The network has more than " + std::to_string(MostLinksWithin(budget)) +
                                " links; their neighbour arrays need more than the memory budget of " + Bytes(budget));
}

void RefuseEmpty(NetworkState& network)
{
    if (network.NodeCount == 0) {
        network.DegreeSum = 0.0;
        throw InvalidFloatingPointOperation();
    }
}

}  // namespace

AverageDegree DiscoverNeighbours(NetworkState& network, NetworkDisplay& display, const LinkModel& links,
                                 const WorkStop* stop)
{
    RefuseEmpty(network);
    const std::vector<NodePosition> positions = Positions(network);
    NeighbourSearch search(positions, network.CommRange, links);
    search.StopOn(stop);
    // Pairs kept while counting take as many bytes as the lists they make:
    // more than the budget, and the lists would be refused anyway.
    NeighbourSearch::HeldLists found = search.CountedLists(MostLinksWithin(network.MemoryBudget), network.MemoryBudget);
    if (!found.Lists)
        throw PassedMemoryBudget(network.MemoryBudget);
    NeighbourLists lists = std::move(*found.Lists);
    return AdoptNeighbours(network, std::move(lists), display);
}

AverageDegree AdoptGivenNeighbours(NetworkState& network, NeighbourLists lists, NetworkDisplay& display)
{
    RefuseEmpty(network);
    CheckMemoryBudget(lists.Links(), network.MemoryBudget);
    return AdoptNeighbours(network, std::move(lists), display);
}

AverageDegree AdoptNeighbours(NetworkState& network, NeighbourLists lists, NetworkDisplay& display)
{
    // Reset only once the network is accepted: a refused one keeps the sum of its degrees.
    network.DegreeSum = 0.0;

    const int* ids = network.AdoptNeighbourIds(std::move(lists.Ids), LinkListing::OncePerEnd);
    for (int i = 0; i < network.NodeCount; ++i) {
        Node_Attribute& node = network.Nodes[i];
        const auto index = static_cast<std::size_t>(i);
        node.Degree = static_cast<int>(lists.Degree(index));
        node.Neighbours = ids + lists.Offsets[index];
        node.Mark = -1;
        network.DegreeSum += node.Degree;
    }

    AverageDegree average{network.DegreeSum, network.DegreeSum / network.NodeCount,
                          AverageDegreeText(network.DegreeSum, network.NodeCount, display.DecimalSeparator())};
    const std::string line = std::string(AverageDegreeLabel) + average.Text;
    display.AddMemoLine(line);
    display.AppendToCaption(" " + line);
    return average;
}
