#pragma once

#include "detect/RunDriver.h"
#include "model/RecordedEllipse.h"
#include "study/StudyNetwork.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a judgement is asked to do; the defaults are the window's Run.
struct JudgeOptions {
    // How many nodes to judge, from id 0 up; AllCentres for every node.
    int Centres = RunCentres;
    MarkMode Marks = MarkMode::Accumulate;
    // Keep every judged node's cycle sets, for an explanation.
    bool KeepCycleSets = false;
    // Threads for centres judged on their own (0: every core); the judgement is the same for any.
    int Threads = 0;
    // Keep the drawing calls of the boundary marks, for a picture.
    bool KeepDrawing = false;
    // Keep the memo lines ("Click Point N", one a judged node), for a text
    // report: ten million nodes make ten million of them.
    bool KeepMemo = true;
    // When given and requested from another thread while it judges, the
    // judgement ends by throwing WorkStopped, whichever detector judges.
    const WorkStop* Stop = nullptr;
};

// As many centres as any network has nodes.
inline constexpr int AllCentres = 2147483647;

// A network judged: a verdict for each judged node, in the order judged,
// with the memo lines ("Click Point N") and, when kept, the marks drawn.
struct Judgement {
    std::vector<CentreVerdict> Verdicts;
    std::vector<std::string> MemoLines;
    std::vector<RecordedEllipse> Marks;
    // The detector that judged, as chosen: "cycles" for the Run, "degree:0.8".
    std::string Detector = "cycles";
    // It read the positions, not only the neighbour lists.
    bool PositionAware = false;
    // For a detector other than the Run, beside each verdict: its score
    // (lower is more boundary-like; absent for a detector without one) and
    // its reason in the detector's words. Empty for the Run.
    std::vector<std::optional<double>> Scores;
    std::vector<std::string_view> Reasons;

    // The judged ids, in the order judged.
    std::vector<int> Ids() const;
    // The ids judged boundary nodes, in the order judged.
    std::vector<int> BoundaryIds() const;
};

// Judges the network through the window's Run: the nodes 0 .. Centres - 1
// (fewer when it has fewer), marks as options.Marks says. The same network
// and options give the same judgement every time.
Judgement Judge(StudyNetwork& network, const JudgeOptions& options = {});

// The judgement of another detector, scored and drawn like the Run's: each
// of `ids` judged, a boundary node when it is among `flagged`. Throws
// std::invalid_argument naming an id that is no node of the network, an id
// judged twice, or a flagged id that was not judged.
Judgement JudgementOfFlags(const StudyNetwork& network, std::span<const int> ids, std::span<const int> flagged);
