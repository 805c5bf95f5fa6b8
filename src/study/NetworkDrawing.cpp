/*
 * Draws every node of the network onto a StudyDisplay, then the marks of the judged boundary
 * nodes, and returns the ellipses recorded.
 */
#include "study/NetworkDrawing.h"

#include "network/NodeLoader.h"
#include "study/StudyDisplay.h"

std::vector<RecordedEllipse> NetworkDrawing(const StudyNetwork& network, const Judgement* judgement)
{
    StudyDisplay display;
    const NetworkState& state = network.State();
    for (int i = 0; i < state.NodeCount; ++i)
        DrawNode(state.Nodes[i], display);
    // A verdict whose id lies outside the network is skipped, not refused.
    if (judgement)
        for (const CentreVerdict& verdict : judgement->Verdicts)
            if (verdict.Boundary && verdict.Id >= 0 && verdict.Id < state.NodeCount)
                MarkBoundaryNode(state.Nodes[verdict.Id], display);
    return display.TakeEllipses();
}
