/*
 * Turns node positions into the network's node array, drawing and listing each node as soon as it
 * is filled.
 */
#include "network/NodeLoader.h"

#include "network/NodeFileReader.h"

#include <memory>

void DrawNode(const Node_Attribute& node, NetworkDisplay& display)
{
    display.SetPenColour(PenColour::Black);
    display.SetBrushStyle(BrushStyle::Solid);
    // Widened before the 2 is added, so 2147483647 gives 2147483649 instead of overflowing int.
    display.Ellipse(std::int64_t{node.X} + 2, std::int64_t{node.Y} + 2, std::int64_t{node.X} - 2, std::int64_t{node.Y} - 2);
}

void LoadNodeFile(NetworkState& network, const std::string& path, NetworkDisplay& display, IgnoredTail* tail)
{
    // The file is read in full first, so a NodeFileError leaves the network's old nodes in place.
    LoadNodes(network, ReadNodeFile(path, tail), display);
}

void LoadNodes(NetworkState& network, const std::vector<NodePosition>& positions, NetworkDisplay& display)
{
    const int count = static_cast<int>(positions.size());
    network.ReplaceNodes(std::make_unique<Node_Attribute[]>(positions.size()), count);
    for (int i = 0; i < count; ++i) {
        Node_Attribute& node = network.Nodes[i];
        node.Id = i;
        node.X = positions[i].X;
        node.Y = positions[i].Y;
        // The whole array is already installed here, but nodes after i still hold their initial
        // values.
        display.ProcessMessages();
        DrawNode(node, display);
        display.AddListRow(std::to_string(i), std::to_string(node.X), std::to_string(node.Y));
    }
}
