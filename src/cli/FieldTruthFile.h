#pragma once

#include "truth/FieldTruth.h"

#include <nlohmann/json.hpp>

#include <string>

// The truth file of a generated network, one JSON object:
//   {"width": W, "height": H, "range": R, "seed": S,
//    "holes": [{"x": X, "y": Y, "radius": RADIUS}, ...]}
nlohmann::ordered_json FieldTruthJson(const FieldTruth& truth);

// Throws CommandError naming the path when it cannot be written.
void WriteFieldTruthFile(const std::string& path, const FieldTruth& truth);

// Throws CommandError naming the path for a missing file, bad JSON, or a
// missing or wrongly typed key.
FieldTruth ReadFieldTruthFile(const std::string& path);
