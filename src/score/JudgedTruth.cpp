#include "score/JudgedTruth.h"

#include "truth/AlphaBoundary.h"
#include "truth/BorderBand.h"

#include <algorithm>

namespace {

// The judged nodes, then every neighbour of theirs not yet listed: the nodes
// whose α-boundary flags decide T and the one-hop T+.
std::vector<std::size_t> NodesToTest(const NetworkState& network, std::span<const CentreVerdict> verdicts, bool withNeighbours)
{
    std::vector<char> listed(static_cast<std::size_t>(network.NodeCount), 0);
    std::vector<std::size_t> nodes;
    const auto add = [&](int id) {
        const auto at = static_cast<std::size_t>(id);
        if (!listed[at]) {
            listed[at] = 1;
            nodes.push_back(at);
        }
    };
    for (const CentreVerdict& verdict : verdicts)
        add(verdict.Id);
    if (withNeighbours)
        for (const CentreVerdict& verdict : verdicts) {
            const Node_Attribute& node = network.Nodes[verdict.Id];
            std::for_each(node.Neighbours, node.Neighbours + node.Degree, add);
        }
    return nodes;
}

// The α-boundary flags, by node, of at least the nodes whose flags label
// the judged ones. When those are most of the network (every node judged,
// say), sorting out the nodes around them costs more than it saves: then
// every node is tested, on every core, trying its links first.
std::vector<char> BoundaryFlags(const AlphaBoundary& alpha, const NetworkState& network,
                                std::span<const NodePosition> positions, std::span<const CentreVerdict> verdicts,
                                bool withNeighbours)
{
    const auto everyNode = [&] {
        const std::vector<bool> all = alpha.Of(positions, LinksOf(network));
        return std::vector<char>(all.begin(), all.end());
    };
    if (verdicts.size() * 2 >= positions.size())
        return everyNode();
    const std::vector<std::size_t> tested = NodesToTest(network, verdicts, withNeighbours);
    if (tested.size() * 2 >= positions.size())
        return everyNode();
    std::vector<char> onBoundary(positions.size(), 0);
    const std::vector<bool> flags = alpha.At(positions, tested);
    for (std::size_t k = 0; k < tested.size(); ++k)
        onBoundary[tested[k]] = flags[k] ? 1 : 0;
    return onBoundary;
}

}  // namespace

AlphaBoundary::NearbyIds LinksOf(const NetworkState& network)
{
    return [&network](std::size_t i) {
        const Node_Attribute& node = network.Nodes[i];
        return std::span<const int>(node.Neighbours, static_cast<std::size_t>(node.Degree));
    };
}

std::vector<NodePosition> NodePositions(const NetworkState& network)
{
    std::vector<NodePosition> positions(static_cast<std::size_t>(network.NodeCount));
    for (int i = 0; i < network.NodeCount; ++i)
        positions[static_cast<std::size_t>(i)] = {network.Nodes[i].X, network.Nodes[i].Y};
    return positions;
}

namespace {

// One flag for each verdict, in their order: whether its node lies in the field's border band.
std::vector<bool> JudgedBand(const FieldTruth& field, std::span<const NodePosition> positions,
                             std::span<const CentreVerdict> verdicts)
{
    std::vector<NodePosition> judged;
    judged.reserve(verdicts.size());
    for (const CentreVerdict& verdict : verdicts)
        judged.push_back(positions[static_cast<std::size_t>(verdict.Id)]);
    return BorderBand(field, judged);
}

}  // namespace

std::vector<JudgedNode> LabelJudgedNodes(const NetworkState& network, std::span<const CentreVerdict> verdicts,
                                         const TruthSource& truth)
{
    return LabelJudgedNodes(network, NodePositions(network), verdicts, truth);
}

std::vector<JudgedNode> LabelJudgedNodes(const NetworkState& network, std::span<const NodePosition> positions,
                                         std::span<const CentreVerdict> verdicts, const TruthSource& truth)
{
    const AlphaBoundary alpha(truth.AlphaRadius);
    const std::vector<char> onBoundary = BoundaryFlags(alpha, network, positions, verdicts, !truth.Field);

    // The band of the judged nodes at once: a scene's edges are indexed once for all of them.
    const std::vector<bool> band = truth.Field ? JudgedBand(*truth.Field, positions, verdicts) : std::vector<bool>{};
    std::vector<JudgedNode> judged;
    judged.reserve(verdicts.size());
    for (std::size_t k = 0; k < verdicts.size(); ++k) {
        const CentreVerdict& verdict = verdicts[k];
        const auto at = static_cast<std::size_t>(verdict.Id);
        JudgedNode node{verdict.Id, verdict.Boundary, onBoundary[at] != 0, false};
        if (truth.Field) {
            node.InTruthPlus = node.InTruth || band[k];
        } else {
            const Node_Attribute& record = network.Nodes[verdict.Id];
            node.InTruthPlus = node.InTruth || std::any_of(record.Neighbours, record.Neighbours + record.Degree,
                                                           [&](int n) { return onBoundary[static_cast<std::size_t>(n)] != 0; });
        }
        judged.push_back(node);
    }
    return judged;
}
