/*
 * Turns threshold-curve rows into comma-separated text: a fixed header line, then one line per row
 * in the order given, with precision and recall worked out from the row's counts while writing.
 */
#include "sweep/CurveCsv.h"

#include "sweep/SweepCsv.h"
#include "sweep/ThresholdSteps.h"

#include <cstdio>
#include <ostream>
#include <string>

const char* const CurveCsvHeader =
    "detector,threshold,target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,truth_plus,found,"
    "accepted,false_alarms,missed,interior,precision,recall";

namespace {

// An absent ratio becomes an empty field, so the line keeps its number of columns; 2/3 prints as
// 0.666667.
std::string RatioText(const std::optional<double>& value)
{
    if (!value)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", *value);
    return text;
}

}  // namespace

void WriteCurveCsv(std::ostream& out, const std::vector<CurveRow>& rows)
{
    out << CurveCsvHeader << '\n';
    for (const CurveRow& r : rows) {
        const ScoreCounts& c = r.Counts;
        out << r.Detector << ',' << ThresholdText(r.Threshold) << ',' << SweepDegreeText(r.TargetDegree) << ','
            << SweepDegreeText(r.Degree) << ',' << r.Seed << ',' << r.Side << ',' << r.Nodes;
        // The order must follow the names in CurveCsvHeader; c.Truth is the count that lands under
        // alpha_boundary.
        for (const std::size_t count : {c.Judged, c.Flagged, c.Truth, c.TruthPlus, c.Found, c.Accepted, c.FalseAlarms,
                                        c.Missed, c.Interior})
            out << ',' << count;
        const Score score = r.Scored();
        out << ',' << RatioText(score.Precision().Value()) << ',' << RatioText(score.Recall().Value()) << '\n';
    }
}
