#pragma once

#include "score/BorderScore.h"

#include <pybind11/pybind11.h>

#include <memory>

// tarvolen.Borders: the verdicts of a score by border, as Score.borders
// hands them out, over the score's own record of them.
struct BorderList {
    std::shared_ptr<const BorderScore> Score;
};

// The columns of Borders.as_frame, in order; each record's keys.
inline constexpr const char* BorderColumns[] = {"id",        "kind",        "truth",    "found",   "recall",
                                                "recall_low", "recall_high", "is_found", "enclosed"};

void BindBorders(pybind11::module_& module);
