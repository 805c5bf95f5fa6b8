/*
 * Sorts a judged node into one of five outcomes by its flag and truth labels, and names each
 * outcome.
 */
#include "score/Outcome.h"

Outcome OutcomeOf(const JudgedNode& node)
{
    if (node.Flagged) {
        if (node.InTruth)
            return Outcome::Found;
        return node.InTruthPlus ? Outcome::Accepted : Outcome::FalseAlarm;
    }
    // T+ plays no part for an unflagged node: one in T+ but outside T is Interior.
    return node.InTruth ? Outcome::Missed : Outcome::Interior;
}

std::string_view OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found:
        return "found";
    case Outcome::Accepted:
        return "accepted";
    case Outcome::FalseAlarm:
        return "false alarm";
    case Outcome::Missed:
        return "missed";
    case Outcome::Interior:
        return "interior";
    }
    return "";
}
