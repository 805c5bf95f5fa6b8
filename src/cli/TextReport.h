#pragma once

#include "study/DetectionRun.h"

#include <ostream>

// The memo lines as the window shows them, then
// "Boundary nodes (K):" with each boundary id after a single blank.
void WriteTextReport(std::ostream& out, const DetectionResult& result);

// One line per judged node: its degree, its cycle sets and the verdict, e.g.
// "Node 0: degree 4, cycle sets 5:[1,2] 6:[2,3]; fewer than four cycle sets; boundary"
// ("cycle sets none" for a node without any).
void WriteVerdictLines(std::ostream& out, const DetectionResult& result);
