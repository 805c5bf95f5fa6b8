#include "cli/DetectionRun.h"

#include "cli/CommandError.h"
#include "cli/RecordingDisplay.h"
#include "network/DegreeText.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"
#include "model/Errors.h"
#include "model/NetworkState.h"

#include <istream>
#include <iterator>

namespace {

constexpr const char* StandardInputName = "-";

std::vector<NodePosition> ReadPositions(const std::string& file, std::istream& standardInput)
{
    try {
        if (file != StandardInputName)
            return ReadNodeFile(file);
        const std::string text((std::istreambuf_iterator<char>(standardInput)), std::istreambuf_iterator<char>());
        return ParseNodeText(text, "(standard input)");
    } catch (const NodeFileError& error) {
        throw CommandError(file, error.what());
    }
}

void FindNeighbours(NetworkState& network, RecordingDisplay& display, const std::string& file)
{
    try {
        DiscoverNeighbours(network, display);
    } catch (const InvalidFloatingPointOperation&) {
        throw CommandError(file, "the network has no nodes, so its average degree (0 / 0) is undefined");
    } catch (const MemoryBudgetExceeded& error) {
        throw CommandError(file, error.what());
    }
}

}  // namespace

std::vector<int> DetectionResult::BoundaryIds() const
{
    // The verdicts come in ascending id order, so the ids do too.
    std::vector<int> ids;
    for (const CentreVerdict& verdict : Verdicts)
        if (verdict.Boundary)
            ids.push_back(verdict.Id);
    return ids;
}

DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput)
{
    const std::vector<NodePosition> positions = ReadPositions(settings.File, standardInput);

    NetworkState network;
    RecordingDisplay display(settings.KeepDrawing);
    LoadNodes(network, positions, display);
    network.CommRange = settings.Range;
    if (settings.MemoryLimit)
        network.MemoryBudget = *settings.MemoryLimit;
    FindNeighbours(network, display, settings.File);

    DetectionResult result;
    result.File = settings.File;
    result.Nodes = network.NodeCount;
    result.Range = network.CommRange;
    result.AverageDegree = network.DegreeSum / network.NodeCount;
    result.AverageDegreeText = AverageDegreeText(network.DegreeSum, network.NodeCount, display.DecimalSeparator());
    result.Verdicts = DetectBoundaries(network, display, RunOptions{settings.Centres, settings.KeepCycleSets});
    result.MemoLines = display.TakeMemoLines();
    result.Ellipses = display.TakeEllipses();
    return result;
}
