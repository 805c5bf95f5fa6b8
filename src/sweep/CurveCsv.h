#pragma once

#include "sweep/CurveRow.h"

#include <iosfwd>
#include <vector>

// curve.csv: a header, then one row per scored detector, network and threshold:
//   detector,threshold,target_degree,degree,seed,side,nodes,judged,flagged,
//   alpha_boundary,truth_plus,found,accepted,false_alarms,missed,interior,precision,recall
// written as sweep.csv writes its rows: degrees with four decimals, ratios
// with six, a ratio without a denominator left empty.
extern const char* const CurveCsvHeader;

void WriteCurveCsv(std::ostream& out, const std::vector<CurveRow>& rows);
