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
    json["average_degree"] = result.AverageDegree;
    json["average_degree_text"] = result.AverageDegreeText;
    json["boundary"] = result.BoundaryIds();
    if (explain) {
        nlohmann::ordered_json details = nlohmann::ordered_json::array();
        for (const CentreVerdict& verdict : result.Verdicts)
            details.push_back(VerdictJson(verdict));
        json["details"] = std::move(details);
    }
    return json;
}
