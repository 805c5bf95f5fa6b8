#pragma once

#include "score/BorderScore.h"

#include <nlohmann/json.hpp>

#include <iosfwd>

// The "borders" array of a score: for each border {id, kind, truth, found,
// recall (null when unseen), recall_interval, is_found, enclosed}.
nlohmann::ordered_json BordersJson(const BorderScore& score);

// The "false_boundaries" object: {groups, nodes}.
nlohmann::ordered_json FalseBoundariesJson(const FalseBoundaries& false_);

// The table of borders, a line each after its header, then
// "False boundaries: G groups, N nodes". An unseen border says so in place
// of its recall and whether it was found.
void WriteBorderTable(std::ostream& out, const BorderScore& score);
