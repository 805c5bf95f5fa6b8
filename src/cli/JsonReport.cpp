/*
 * Turns a detection result into one ordered JSON object. Keys come out in the order they are first
 * set here, so moving an assignment reorders the report. Small helpers build the inner objects: a
 * verdict holds its cycle sets, and a set holds its node and one-hop ids.
 */
#include "cli/JsonReport.h"

namespace {

nlohmann::ordered_json CycleSetJson(const Two_Hop_Set& set)
{
    nlohmann::ordered_json json;
    json["node"] = set.NodeId;
    json["one_hop"] = set.OneHopIds;
    return json;
}

nlohmann::ordered_json VerdictJson(const CentreVerdict& verdict)
{
    nlohmann::ordered_json sets = nlohmann::ordered_json::array();
    for (const Two_Hop_Set& set : verdict.CycleSets)
        sets.push_back(CycleSetJson(set));

    nlohmann::ordered_json json;
    json["id"] = verdict.Id;
    json["degree"] = verdict.Degree;
    json["cycle_sets"] = std::move(sets);
    json["boundary"] = verdict.Boundary;
    json["reason"] = std::string(ReasonText(verdict.Reason));
    return json;
}

}  // namespace

nlohmann::ordered_json JsonReport(const DetectionResult& result, bool explain)
{
    nlohmann::ordered_json json;
    json["file"] = result.File;
    json["nodes"] = result.Nodes;
    json["range"] = result.Range;
    json["centres"] = result.Verdicts.size();
    // These two keys appear only when the result names a detector.
    if (!result.Detector.empty()) {
        json["detector"] = result.Detector;
        json["position_aware"] = result.PositionAware;
    }
    json["average_degree"] = result.AverageDegree;
    json["average_degree_text"] = result.AverageDegreeText;
    json["boundary"] = result.BoundaryIds();
    if (explain) {
        nlohmann::ordered_json details = nlohmann::ordered_json::array();
        // Reasons and Scores are read at the same k as Verdicts, so once Reasons holds anything
        // both must be as long as Verdicts.
        for (std::size_t k = 0; k < result.Verdicts.size(); ++k) {
            nlohmann::ordered_json detail = VerdictJson(result.Verdicts[k]);
            // A detector other than the Run: its own reason, and its score (null without one).
            if (!result.Reasons.empty()) {
                // Setting the key again replaces the verdict's own reason in place, so the order
                // of the keys stays.
                detail["reason"] = std::string(result.Reasons[k]);
                detail["score"] = result.Scores[k] ? nlohmann::ordered_json(*result.Scores[k]) : nlohmann::ordered_json();
            }
            details.push_back(std::move(detail));
        }
        json["details"] = std::move(details);
    }
    return json;
}
