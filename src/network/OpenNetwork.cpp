/*
 * Joins a node source, the stream or the path, to a link source, the link file or the model's
 * search. The second stage works on the nodes the first put in the network, so the two cannot be
 * swapped.
 */
#include "network/OpenNetwork.h"

#include "network/CaptionSuffix.h"
#include "network/LinkFileReader.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"

AverageDegree OpenNetwork(NetworkState& network, const std::string& path, NetworkDisplay& display, const OpenSettings& settings)
{
    display.AppendToCaption(CaptionSuffix(path));
    if (settings.Input)
        LoadNodes(network, ReadNodeStream(*settings.Input, settings.InputName, settings.Tail), display);
    else
        LoadNodeFile(network, path, display, settings.Tail);
    // Set only after the load, so a bad node file, which throws above, leaves the old range.
    network.CommRange = settings.Range;
    display.ProcessMessages();
    if (!settings.LinkFile.empty())
        return AdoptGivenNeighbours(network,
                                    ReadLinkFile(settings.LinkFile, static_cast<std::size_t>(network.NodeCount),
                                                 network.MemoryBudget, settings.LinkFileFilter, settings.Stop),
                                    display);
    return DiscoverNeighbours(network, display, settings.Links, settings.Stop);
}
