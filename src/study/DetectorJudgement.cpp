/*
 * Runs a chosen detector over a network and reshapes its verdicts into a Judgement, the form the
 * Run's results take too. Judge by name parses the name and hands over to Judge by choice, which
 * sends the Run to its own Judge and every other detector through JudgementOfDetector. That
 * function checks the ids, builds the detector's input, then turns each verdict into an entry of
 * the result.
 */
#include "study/DetectorJudgement.h"

#include "detect/RunDriver.h"
#include "study/StudyDisplay.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

const std::vector<DetectorEntry>& ListDetectors() { return DetectorCatalogue(); }

std::vector<std::span<const int>> DetectorListsOf(const StudyNetwork& network)
{
    // The spans view the network's own lists, so they hold only while the network lives and those
    // lists stay unchanged.
    std::vector<std::span<const int>> lists(static_cast<std::size_t>(network.Nodes()));
    for (int id = 0; id < network.Nodes(); ++id)
        lists[static_cast<std::size_t>(id)] = network.Neighbours(id);
    return lists;
}

namespace {

std::vector<int> FirstIds(const StudyNetwork& network, int centres)
{
    // Clamping turns a negative count into no ids and, in a network of 10 nodes, a count of 50
    // into the ids 0 to 9.
    std::vector<int> ids(static_cast<std::size_t>(std::clamp(centres, 0, network.Nodes())));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

}  // namespace

Judgement JudgementOfDetector(const StudyNetwork& network, const Detector& detector, std::span<const int> ids,
                              bool keepDrawing, const WorkStop* stop)
{
    // One bad id refuses the whole call before the detector runs.
    for (const int id : ids)
        if (id < 0 || id >= network.Nodes())
            throw std::invalid_argument("judged id " + std::to_string(id) + " is not a node of the network of " +
                                        std::to_string(network.Nodes()) + " nodes");
    const std::vector<std::span<const int>> lists = DetectorListsOf(network);
    DetectorInput input;
    input.Neighbours = lists;
    input.Stop = stop;
    // Positions are handed over only to a detector that declares it reads them, which is what
    // PositionAware reports below.
    if (detector.ReadsPositions())
        input.Positions = network.Positions();
    const std::vector<DetectorVerdict> verdicts = detector.Judge(input, ids);
    Judgement judgement;
    judgement.Detector = detector.Name();
    judgement.PositionAware = detector.ReadsPositions();
    judgement.Verdicts.reserve(verdicts.size());
    judgement.Scores.reserve(verdicts.size());
    judgement.Reasons.reserve(verdicts.size());
    StudyDisplay display(keepDrawing);
    for (const DetectorVerdict& verdict : verdicts) {
        CentreVerdict centre;
        centre.Id = verdict.Id;
        centre.Degree = network.Degrees()[static_cast<std::size_t>(verdict.Id)];
        centre.Boundary = verdict.Flagged;
        // The closest of the Run's reasons says only the verdict; the detector's own is in Reasons.
        centre.Reason = verdict.Flagged ? VerdictReason::OpenChain : VerdictReason::ClosedRing;
        // The three lists grow together, so place k in each speaks of the same node.
        judgement.Verdicts.push_back(std::move(centre));
        judgement.Scores.push_back(verdict.Score);
        judgement.Reasons.push_back(verdict.Reason);
        if (keepDrawing && verdict.Flagged)
            MarkBoundaryNode(network.State().Nodes[verdict.Id], display);
    }
    judgement.Marks = display.TakeEllipses();
    return judgement;
}

Judgement Judge(StudyNetwork& network, const DetectorChoice& detector, const JudgeOptions& options)
{
    if (detector.IsRun())
        return Judge(network, options);
    const std::vector<int> ids = FirstIds(network, options.Centres);
    return JudgementOfDetector(network, *MakeBaselineDetector(detector), ids, options.KeepDrawing, options.Stop);
}

Judgement Judge(StudyNetwork& network, std::string_view detector, const JudgeOptions& options)
{
    return Judge(network, ParseDetectorChoice(detector), options);
}
