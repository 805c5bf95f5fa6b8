/*
 * Judges the first nodes of a network one by one and gathers a verdict for each. DetectBoundaries
 * clears the run state, clamps the number of centres and picks the route: per-centre marks without
 * kept states go to JudgeCentresInParallel, and the rest go through JudgeInOrder with a
 * CentreJudge or a FlatCentreJudge. JudgeInOrder shares its marks with the judge through the node
 * records, so a neighbourhood must be marked before its centre is judged.
 */
#include "detect/RunDriver.h"

#include "detect/CentreJudge.h"
#include "detect/CentresInParallel.h"
#include "detect/FlatCentreJudge.h"
#include "model/StopPoll.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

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
    // The switch names every enumerator, so only a value cast from outside the enum gets here.
    return "";
}

void MarkBoundaryNode(const Node_Attribute& node, NetworkDisplay& display)
{
    display.ProcessMessages();
    display.SetPenColour(PenColour::Red);
    display.SetBrushStyle(BrushStyle::BDiagonal);
    // Widened before the 2 is added, so a coordinate near the limit of its type cannot overflow. A
    // node at (10, 20) gives the corners (12, 22) and (8, 18).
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

// Fits per-centre marks only: it sets -1 whatever stood there, so under accumulation it would also
// wipe marks that earlier centres left on shared neighbours.
void UnmarkNeighbourhood(NetworkState& network, int centre)
{
    Node_Attribute& node = network.Nodes[centre];
    for (int k = 0; k < node.Degree; ++k)
        network.Nodes[node.Neighbours[k]].Mark = -1;
    node.Mark = -1;
}

// One centre after another, the marks on the records: the window's Run.
template <class Judge>
std::vector<CentreVerdict> JudgeInOrder(NetworkState& network, NetworkDisplay& display, const RunOptions& options,
                                        int centres, Judge& judge)
{
    std::vector<CentreVerdict> verdicts;
    verdicts.reserve(static_cast<std::size_t>(centres));
    const bool perCentre = options.Marks == MarkMode::PerCentre;
    // Only accumulating marks can leave a neighbour with nothing unmarked for good.
    std::vector<char> exhausted(perCentre ? 0 : static_cast<std::size_t>(network.NodeCount), 0);
    const RecordMarks marks{network.Nodes};
    StopPoll poll(options.Stop);
    for (int i = 0; i < centres; ++i) {
        poll.Check(i);
        display.ProcessMessages();
        display.AddMemoLine("Click Point " + std::to_string(network.Nodes[i].Id));
        MarkNeighbourhood(network, i);
        display.ProcessMessages();
        // Per-centre marks are taken off again, so a neighbour with nothing unmarked now may have
        // something for a later centre; no flags are passed then.
        CentreVerdict verdict = judge.Judge(network, i, marks, display, perCentre ? nullptr : &exhausted);
        // Discarded at compile time for FlatCentreJudge, which has no HandStateTo.
        if constexpr (std::is_same_v<Judge, CentreJudge>)
            judge.HandStateTo(network, i);
        if (verdict.Boundary)
            MarkBoundaryNode(network.Nodes[i], display);
        if (perCentre)
            UnmarkNeighbourhood(network, i);
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

}  // namespace

std::vector<CentreVerdict> DetectBoundaries(NetworkState& network, NetworkDisplay& display, const RunOptions& options)
{
    if (network.Nodes == nullptr)
        return {};
    network.ResetRunState();
    // With 50 nodes the default of 121 becomes 50, and a negative request becomes 0, which
    // JudgeInOrder needs before it casts the count to an unsigned size.
    const int centres = std::max(0, std::min(options.Centres, network.NodeCount));
    if (options.Marks == MarkMode::PerCentre) {
        // Parallel judging hands no centre states over, so a run that keeps them falls through to
        // the ordered loop, still with per-centre marks.
        if (!options.KeepCentreStates)
            return JudgeCentresInParallel(network, display, options, centres, JudgementThreads(options.Threads, centres));
    }
    if (options.KeepCentreStates) {
        CentreJudge judge(options.KeepCycleSets);
        return JudgeInOrder(network, display, options, centres, judge);
    }
    FlatCentreJudge judge(options.KeepCycleSets, network.LinksListedOncePerEnd());
    return JudgeInOrder(network, display, options, centres, judge);
}

std::vector<int> BoundaryIds(const std::vector<CentreVerdict>& verdicts)
{
    std::vector<int> ids;
    for (const CentreVerdict& verdict : verdicts)
        if (verdict.Boundary)
            ids.push_back(verdict.Id);
    return ids;
}
