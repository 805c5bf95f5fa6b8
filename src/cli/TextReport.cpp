/*
 * Turns a DetectionResult into plain text on a stream, in a summary form and a form with one line
 * per node. The string helpers build the cycle-set and score fragments, and the verdict writer
 * picks between two line layouts by what the result holds. Nothing here changes the result or
 * keeps state between calls.
 */
#include "cli/TextReport.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

std::string CycleSetText(const Two_Hop_Set& set)
{
    std::string text = std::to_string(set.NodeId) + ":[";
    // The comma goes before every id but the first, so node 5 with ids 1 and 2 gives "5:[1,2]" and
    // an empty list gives "5:[]".
    for (std::size_t k = 0; k < set.OneHopIds.size(); ++k) {
        if (k > 0)
            text += ',';
        text += std::to_string(set.OneHopIds[k]);
    }
    return text + "]";
}

std::string CycleSetsText(const std::vector<Two_Hop_Set>& sets)
{
    if (sets.empty())
        return "cycle sets none";
    std::string text = "cycle sets";
    for (const Two_Hop_Set& set : sets) {
        text += ' ';
        text += CycleSetText(set);
    }
    return text;
}

std::string ScoreText(const std::optional<double>& score)
{
    if (!score)
        return "score none";
    // snprintf never writes past the buffer: an extremely large score would be cut short. A score
    // of 0.5 reads "score 0.5000".
    char text[32];
    std::snprintf(text, sizeof text, "score %.4f", *score);
    return text;
}

// "Node N: degree D, score S; REASON; boundary" for a detector other than the Run.
void WriteDetectorVerdictLines(std::ostream& out, const DetectionResult& result)
{
    // Scores and Reasons are read at the verdict's index, so both must run parallel to Verdicts
    // and be at least as long.
    for (std::size_t k = 0; k < result.Verdicts.size(); ++k) {
        const CentreVerdict& verdict = result.Verdicts[k];
        out << "Node " << verdict.Id << ": degree " << verdict.Degree << ", " << ScoreText(result.Scores[k]) << "; "
            << result.Reasons[k] << "; " << (verdict.Boundary ? "boundary" : "not boundary") << '\n';
    }
}

}  // namespace

void WriteTextReport(std::ostream& out, const DetectionResult& result)
{
    for (const std::string& line : result.MemoLines)
        out << line << '\n';
    if (!result.Detector.empty())
        out << "Detector: " << result.Detector << (result.PositionAware ? " (reads positions)" : "") << '\n';
    const std::vector<int> boundary = result.BoundaryIds();
    out << "Boundary nodes (" << boundary.size() << "):";
    for (int id : boundary)
        out << ' ' << id;
    out << '\n';
}

void WriteVerdictLines(std::ostream& out, const DetectionResult& result)
{
    // Reasons filled in selects the score layout; otherwise each verdict's own reason and cycle
    // sets are printed.
    if (!result.Reasons.empty()) {
        WriteDetectorVerdictLines(out, result);
        return;
    }
    for (const CentreVerdict& verdict : result.Verdicts) {
        out << "Node " << verdict.Id << ": degree " << verdict.Degree << ", " << CycleSetsText(verdict.CycleSets) << "; "
            << ReasonText(verdict.Reason) << "; " << (verdict.Boundary ? "boundary" : "not boundary") << '\n';
    }
}
