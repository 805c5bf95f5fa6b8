/*
 * Runs one detection from the node file to the finished result. RunDetection opens the network,
 * lets an optional check refuse it, judges the centres, then scores the verdicts and copies out
 * the graph if the settings ask for them. The NetworkState lives only for that call, so whatever a
 * report or picture needs later must be copied into the DetectionResult before it returns.
 * Failures of opening and a bad alpha radius become CommandErrors that name the file or the
 * option.
 */
#include "cli/DetectionRun.h"

#include "cli/CommandDisplay.h"
#include "cli/CommandError.h"
#include "cli/IgnoredTailWarning.h"
#include "model/Errors.h"
#include "model/NetworkState.h"
#include "network/MemoryBudget.h"
#include "truth/AlphaBoundary.h"
#include "truth/BorderBand.h"
#include "truth/PositionsDigest.h"

#include <algorithm>
#include <istream>
#include <stdexcept>

namespace {

constexpr const char* StandardInputName = "-";

// The window's Open, with the command's range and input, and its faults told as command errors.
AverageDegree Open(NetworkState& network, const DetectionSettings& settings, std::istream& standardInput, CommandDisplay& display,
                   IgnoredTail* tail)
{
    // Input is set only for "-"; for other names the File path alone tells where to read. A null
    // tail means that nobody wants the warning about ignored input.
    OpenSettings open;
    open.Range = settings.Range;
    open.Tail = tail;
    if (settings.File == StandardInputName)
        open.Input = &standardInput;
    try {
        return OpenNetwork(network, settings.File, display, open);
    } catch (const NodeFileError& error) {
        throw CommandError(settings.File, error.what());
    } catch (const InvalidFloatingPointOperation&) {
        throw CommandError(settings.File, "the network has no nodes, so its average degree (0 / 0) is undefined");
    } catch (const MemoryBudgetExceeded& error) {
        throw CommandError(settings.File, error.what());
    }
}

// Called twice in a scored run: first only for its exception, before the network is opened, then
// in ScoreVerdicts for the test itself.
AlphaBoundary AlphaTest(double radius)
{
    try {
        return AlphaBoundary(radius);
    } catch (const std::invalid_argument& error) {
        throw CommandError("--alpha-radius", error.what());
    }
}

// The field's border band, or without a field the nodes one hop from an α-boundary node.
std::vector<bool> BandOf(const NetworkState& network, const TruthSource& truth, const std::vector<NodePosition>& positions,
                         const std::vector<bool>& alpha)
{
    if (truth.Field)
        return BorderBand(*truth.Field, positions);
    std::vector<bool> band(positions.size());
    for (int i = 0; i < network.NodeCount; ++i) {
        // A node counts for its neighbours, not for itself: an α-boundary node with no α-boundary
        // neighbour stays out of the band, and so does a node of degree 0.
        const Node_Attribute& node = network.Nodes[i];
        band[static_cast<std::size_t>(i)] = std::any_of(node.Neighbours, node.Neighbours + node.Degree,
                                                        [&](int n) { return alpha[static_cast<std::size_t>(n)]; });
    }
    return band;
}

// Needs settings.Truth to be set and result.Verdicts to be filled, since the labels are made from
// the verdicts. The score is always computed; the per-node positions and flags are kept only for a
// scene or a graph.
void ScoreVerdicts(const NetworkState& network, const DetectionSettings& settings, DetectionResult& result)
{
    const TruthSource& truth = *settings.Truth;
    const AlphaBoundary alpha = AlphaTest(truth.AlphaRadius);
    result.Judged = LabelJudgedNodes(network, result.Verdicts, truth);
    result.JudgementScore = ScoreJudgement(result.Judged);
    if (settings.KeepScene || settings.KeepGraph) {
        result.Positions = NodePositions(network);
        result.AlphaBoundary = alpha.Of(result.Positions);
    }
    if (settings.KeepGraph)
        result.Band = BandOf(network, truth, result.Positions, result.AlphaBoundary);
}

// Straight from the node array: a million nodes need no copy of their positions for it.
std::uint64_t DigestOfPositions(const NetworkState& network)
{
    PositionsDigest digest;
    for (int i = 0; i < network.NodeCount; ++i)
        digest.Add({network.Nodes[i].X, network.Nodes[i].Y});
    return digest.Value();
}

void KeepGraph(const NetworkState& network, DetectionResult& result)
{
    // Scoring may have stored the positions already; they are then reused.
    if (result.Positions.empty())
        result.Positions = NodePositions(network);
    result.Degrees.reserve(static_cast<std::size_t>(network.NodeCount));
    for (int i = 0; i < network.NodeCount; ++i) {
        const Node_Attribute& node = network.Nodes[i];
        result.Degrees.push_back(node.Degree);
        // A link listed by both its ends is stored once, from the lower id: for nodes 2 and 5 the
        // pair (2, 5) is added at i = 2 and skipped at i = 5.
        for (int k = 0; k < node.Degree; ++k)
            if (node.Neighbours[k] > i)
                result.Edges.emplace_back(i, node.Neighbours[k]);
    }
}

}  // namespace

std::vector<int> DetectionResult::BoundaryIds() const { return ::BoundaryIds(Verdicts); }

DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput)
{
    if (settings.Truth)
        AlphaTest(settings.Truth->AlphaRadius);  // a bad radius is told before the work, not after
    NetworkState network;
    // The budget must be in place before Open, which reports a network that exceeds it.
    network.MemoryBudget = settings.MemoryLimit.value_or(DefaultMemoryBudget());
    CommandDisplay display(settings.KeepDrawing);
    IgnoredTail tail;
    const AverageDegree average = Open(network, settings, standardInput, display, settings.Warnings ? &tail : nullptr);
    if (settings.Warnings)
        WarnOfIgnoredTail(*settings.Warnings, settings.File, tail, static_cast<std::size_t>(network.NodeCount));
    // The digest is computed only when there is a check to receive it, and an exception from the
    // check ends the run before any centre is judged.
    if (settings.CheckNetwork)
        settings.CheckNetwork(network.NodeCount, DigestOfPositions(network));

    DetectionResult result;
    result.File = settings.File;
    result.Nodes = network.NodeCount;
    result.Range = network.CommRange;
    result.AverageDegree = average.Value;
    result.AverageDegreeText = average.Text;
    result.Verdicts = DetectBoundaries(network, display, RunOptions{settings.Centres, settings.KeepCycleSets, settings.Marks});
    // The display collects its lines and ellipses during the run, so they are taken only after
    // DetectBoundaries returns.
    result.MemoLines = display.TakeMemoLines();
    result.Ellipses = display.TakeEllipses();
    if (settings.Truth)
        ScoreVerdicts(network, settings, result);
    if (settings.KeepGraph)
        KeepGraph(network, result);
    return result;
}
