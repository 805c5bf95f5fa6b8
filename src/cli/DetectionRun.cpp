#include "cli/DetectionRun.h"

#include "cli/CommandDisplay.h"
#include "cli/CommandError.h"
#include "model/Errors.h"
#include "model/NetworkState.h"
#include "network/MemoryBudget.h"
#include "truth/AlphaBoundary.h"

#include <istream>
#include <stdexcept>

namespace {

constexpr const char* StandardInputName = "-";

// The window's Open, with the command's range and input, and its faults told as command errors.
AverageDegree Open(NetworkState& network, const DetectionSettings& settings, std::istream& standardInput, CommandDisplay& display)
{
    OpenSettings open;
    open.Range = settings.Range;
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

AlphaBoundary AlphaTest(double radius)
{
    try {
        return AlphaBoundary(radius);
    } catch (const std::invalid_argument& error) {
        throw CommandError("--alpha-radius", error.what());
    }
}

void ScoreVerdicts(const NetworkState& network, const DetectionSettings& settings, DetectionResult& result)
{
    const TruthSource& truth = *settings.Truth;
    const AlphaBoundary alpha = AlphaTest(truth.AlphaRadius);
    result.Judged = LabelJudgedNodes(network, result.Verdicts, truth);
    result.JudgementScore = ScoreJudgement(result.Judged);
    if (settings.KeepScene) {
        result.Positions = NodePositions(network);
        result.AlphaBoundary = alpha.Of(result.Positions);
    }
}

}  // namespace

std::vector<int> DetectionResult::BoundaryIds() const { return ::BoundaryIds(Verdicts); }

DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput)
{
    if (settings.Truth)
        AlphaTest(settings.Truth->AlphaRadius);  // a bad radius is told before the work, not after
    NetworkState network;
    network.MemoryBudget = settings.MemoryLimit.value_or(DefaultMemoryBudget());
    CommandDisplay display(settings.KeepDrawing);
    const AverageDegree average = Open(network, settings, standardInput, display);

    DetectionResult result;
    result.File = settings.File;
    result.Nodes = network.NodeCount;
    result.Range = network.CommRange;
    result.AverageDegree = average.Value;
    result.AverageDegreeText = average.Text;
    result.Verdicts = DetectBoundaries(network, display, RunOptions{settings.Centres, settings.KeepCycleSets, settings.Marks});
    result.MemoLines = display.TakeMemoLines();
    result.Ellipses = display.TakeEllipses();
    if (settings.Truth)
        ScoreVerdicts(network, settings, result);
    return result;
}
