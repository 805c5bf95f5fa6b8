#include "network/OpenNetwork.h"

#include "network/CaptionSuffix.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"

void OpenNetwork(NetworkState& network, const std::string& path, NetworkDisplay& display)
{
    display.SetCaption(display.Caption() + CaptionSuffix(path));
    LoadNodeFile(network, path, display);
    network.CommRange = OpenCommRange;
    display.ProcessMessages();
    DiscoverNeighbours(network, display);
}
