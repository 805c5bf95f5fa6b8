#pragma once

#include "sweep/SweepRow.h"

#include <string>
#include <vector>

// What a sweep tells when it ends, after the line naming its table: for
// each detector, its mean F1 at the lowest, the middle and the highest
// target degree; and, when the networks' nodes were not all judged, how
// many were. No lines for no rows.
//   F1 at degree 6 / 18 / 30 (mean over 20 seeds):
//     cycles        0.207 / 0.270 / 0.355
//   judged 121 of 10000 nodes per network (--centres all judges every node)
std::vector<std::string> SweepClosingLines(const std::vector<SweepRow>& rows);
