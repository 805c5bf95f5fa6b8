#include "detect/RunDriver.h"

#include "detect/CycleSearch.h"
#include "detect/CycleSetSelection.h"
#include "detect/TwoHopPairs.h"

#include <algorithm>
#include <optional>
#include <string>

std::string_view ReasonText(VerdictReason reason)
{
    switch (reason) {
    case VerdictReason::NoCycleSets:
        return "no cycle sets";
    case VerdictReason::FewerThanFourCycleSets:
        return "fewer than four cycle sets";
    case VerdictReason::OpenChain:
        return "open chain";
    case VerdictReason::ClosedRing:
        return "closed ring";
    }
    return "";
}

void MarkBoundaryNode(const Node_Attribute& node, NetworkDisplay& display)
{
    display.ProcessMessages();
    display.SetPenColour(PenColour::Red);
    display.SetBrushStyle(BrushStyle::BDiagonal);
    display.Ellipse(std::int64_t{node.X} + 2, std::int64_t{node.Y} + 2, std::int64_t{node.X} - 2, std::int64_t{node.Y} - 2);
}

namespace {

void MarkNeighbourhood(NetworkState& network, int centre)
{
    Node_Attribute& node = network.Nodes[centre];
    for (int k = 0; k < node.Degree; ++k) {
        network.Nodes[node.Neighbours[k]].Mark = centre;
        node.Mark = centre;
    }
}

void UnmarkNeighbourhood(NetworkState& network, int centre)
{
    Node_Attribute& node = network.Nodes[centre];
    for (int k = 0; k < node.Degree; ++k)
        network.Nodes[node.Neighbours[k]].Mark = -1;
    node.Mark = -1;
}

VerdictReason Decide(NetworkState& network, int centre, std::optional<int> target)
{
    const CentreState& state = network.Centre(centre);
    if (state.CycleSets.empty())
        return VerdictReason::NoCycleSets;
    if (state.CycleSets.size() < 4)
        return VerdictReason::FewerThanFourCycleSets;
    if (!target)
        return VerdictReason::OpenChain;
    const std::string text = FindCycle(network, network.Nodes[centre].Id, state.CycleSets, *target);
    return text.empty() ? VerdictReason::OpenChain : VerdictReason::ClosedRing;
}

}  // namespace

std::vector<CentreVerdict> DetectBoundaries(NetworkState& network, NetworkDisplay& display, const RunOptions& options)
{
    std::vector<CentreVerdict> verdicts;
    if (network.Nodes == nullptr)
        return verdicts;
    network.ResetRunState();
    const int centres = std::min(options.Centres, network.NodeCount);
    const bool perCentre = options.Marks == MarkMode::PerCentre;
    // Only accumulating marks can leave a neighbour with nothing unmarked for good.
    std::vector<char> exhausted(perCentre ? 0 : static_cast<std::size_t>(network.NodeCount), 0);
    for (int i = 0; i < centres; ++i) {
        display.ProcessMessages();
        display.AddMemoLine("Click Point " + std::to_string(network.Nodes[i].Id));
        MarkNeighbourhood(network, i);
        display.ProcessMessages();
        RecordTwoHopPairs(network, i, display, perCentre ? nullptr : &exhausted);
        GroupPairs(network, i);
        SelectCycleSets(network, i);

        CentreVerdict verdict{network.Nodes[i].Id, network.Nodes[i].Degree, {}, false, VerdictReason::NoCycleSets};
        if (options.KeepCycleSets)
            verdict.CycleSets = network.Centre(i).CycleSets;
        const std::optional<int> target = SeedCycle(network.Centre(i));
        display.ProcessMessages();
        verdict.Reason = Decide(network, i, target);
        verdict.Boundary = verdict.Reason != VerdictReason::ClosedRing;
        if (verdict.Boundary)
            MarkBoundaryNode(network.Nodes[i], display);
        if (perCentre)
            UnmarkNeighbourhood(network, i);
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

std::vector<int> BoundaryIds(const std::vector<CentreVerdict>& verdicts)
{
    std::vector<int> ids;
    for (const CentreVerdict& verdict : verdicts)
        if (verdict.Boundary)
            ids.push_back(verdict.Id);
    return ids;
}
