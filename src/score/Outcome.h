#pragma once

#include <string_view>

// What the truth says of one judged node, and whether the judgement flagged
// it. T is the set of boundary nodes the judgement should find; T+ holds T
// and the nodes near enough to the boundary that flagging them is no error.
struct JudgedNode {
    int Id = 0;
    bool Flagged = false;
    bool InTruth = false;      // in T
    bool InTruthPlus = false;  // in T+, which holds T
};

enum class Outcome {
    Found,       // flagged, in T
    Accepted,    // flagged, in T+ but not in T
    FalseAlarm,  // flagged, not in T+
    Missed,      // not flagged, in T
    Interior,    // not flagged, not in T: rightly left alone
};

Outcome OutcomeOf(const JudgedNode& node);

// "found", "accepted", "false alarm", "missed", "interior".
std::string_view OutcomeName(Outcome outcome);
