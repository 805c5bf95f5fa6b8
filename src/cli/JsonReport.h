#pragma once

#include "study/DetectionRun.h"

#include <nlohmann/json.hpp>

// The result as one object with the keys "file", "nodes", "range", "centres",
// "average_degree", "average_degree_text" and "boundary", in this order; with
// `explain` also "details", one object per judged node.
nlohmann::ordered_json JsonReport(const DetectionResult& result, bool explain);
