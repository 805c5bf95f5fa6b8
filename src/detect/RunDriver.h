#pragma once

#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "model/TwoHopSet.h"
#include "model/WorkStop.h"

#include <string_view>
#include <vector>

// How many nodes a Run judges, from index 0 up.
inline constexpr int RunCentres = 121;

enum class VerdictReason { NoCycleSets, FewerThanFourCycleSets, OpenChain, ClosedRing };

std::string_view ReasonText(VerdictReason reason);

// What the run decided for one centre.
struct CentreVerdict {
    int Id = 0;
    int Degree = 0;
    std::vector<Two_Hop_Set> CycleSets;  // as selected, before the seed; kept on request
    bool Boundary = false;
    VerdictReason Reason = VerdictReason::NoCycleSets;
};

// How the marks of earlier centres bear on later ones. Accumulate is the
// window's: a centre's neighbourhood stays marked for the rest of the run, so
// the centres judged before shape the verdicts. PerCentre judges every
// centre with only itself and its neighbours marked. Either way ties inside
// a neighbourhood are broken by node id, so renumbering can change verdicts.
enum class MarkMode { Accumulate, PerCentre };

struct RunOptions {
    int Centres = RunCentres;
    bool KeepCycleSets = false;
    MarkMode Marks = MarkMode::Accumulate;
    // How many threads judge centres that are judged on their own (0: every
    // core). Accumulating marks make the order matter, so they use one.
    int Threads = 0;
    // Leave every judged centre's state (pairs, groups, sets, closing ids,
    // cycle text) in the network, for a look at how it was judged. It costs
    // some kilobytes a centre, and such a run judges one centre at a time.
    bool KeepCentreStates = false;
    // When given and requested (from another thread, while the run judges),
    // the run ends by throwing WorkStopped, without its verdicts.
    const WorkStop* Stop = nullptr;
};

// Draws the boundary mark, a red hatched circle, over the node.
void MarkBoundaryNode(const Node_Attribute& node, NetworkDisplay& display);

// Judges the nodes 0 .. Centres - 1 (fewer when the network has fewer) in
// order: one "Click Point " line each, marks accumulating across centres
// (or not, as options.Marks says), every boundary node marked on the drawing.
// Each run starts from the state that loading leaves, so a repeated run
// decides exactly as the first did. A centre's pairs, groups and sets are
// dropped once it is judged unless options.KeepCentreStates asks for them. With
// per-centre marks the centres are judged in the order of their cells, on
// as many threads as asked, with the same verdicts and the same display
// calls, in centre order, from the calling thread. Throws WorkStopped when
// options.Stop is requested while it judges; the next run starts afresh.
std::vector<CentreVerdict> DetectBoundaries(NetworkState& network, NetworkDisplay& display, const RunOptions& options = {});

// The ids of the centres judged boundary nodes, in the verdicts' order (ascending for a Run's).
std::vector<int> BoundaryIds(const std::vector<CentreVerdict>& verdicts);
