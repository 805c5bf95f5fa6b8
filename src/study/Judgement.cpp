/*
 * Produces a Judgement in two ways. Judge runs DetectBoundaries on the network's state and gathers
 * the verdicts, with the memo lines and ellipses its display collected. JudgementOfFlags builds
 * the same kind of result from lists of ids, so that flags made elsewhere can be read like the
 * Run's.
 */
#include "study/Judgement.h"

#include "study/StudyDisplay.h"

#include <stdexcept>
#include <string>

std::vector<int> Judgement::Ids() const
{
    std::vector<int> ids;
    ids.reserve(Verdicts.size());
    for (const CentreVerdict& verdict : Verdicts)
        ids.push_back(verdict.Id);
    return ids;
}

// The leading :: calls the free function; without it the name would find this member.
std::vector<int> Judgement::BoundaryIds() const { return ::BoundaryIds(Verdicts); }

Judgement Judge(StudyNetwork& network, const JudgeOptions& options)
{
    StudyDisplay display(options.KeepDrawing, options.KeepMemo);
    Judgement judgement;
    RunOptions run{options.Centres, options.KeepCycleSets, options.Marks};
    run.Threads = options.Threads;
    run.Stop = options.Stop;
    network.Use([&](NetworkState& state) { judgement.Verdicts = DetectBoundaries(state, display, run); });
    // The display is filled while DetectBoundaries runs, so it is emptied only after Use has
    // returned.
    judgement.MemoLines = display.TakeMemoLines();
    judgement.Marks = display.TakeEllipses();
    return judgement;
}

namespace {

void CheckId(const StudyNetwork& network, int id, const char* what)
{
    if (id < 0 || id >= network.Nodes())
        throw std::invalid_argument(std::string(what) + " " + std::to_string(id) + " is not a node of the network of " +
                                    std::to_string(network.Nodes()) + " nodes");
}

}  // namespace

// Ids are checked before they index anything, and the verdicts keep the order of `ids`. A judged
// id given twice throws, but a repeated flagged id is accepted, as it finds 2 and sets 2 again.
Judgement JudgementOfFlags(const StudyNetwork& network, std::span<const int> ids, std::span<const int> flagged)
{
    // 0: not judged, 1: judged, 2: judged and flagged.
    std::vector<char> state(static_cast<std::size_t>(network.Nodes()), 0);
    for (const int id : ids) {
        CheckId(network, id, "judged id");
        char& seen = state[static_cast<std::size_t>(id)];
        if (seen != 0)
            throw std::invalid_argument("judged id " + std::to_string(id) + " is given twice");
        seen = 1;
    }
    for (const int id : flagged) {
        CheckId(network, id, "flagged id");
        char& seen = state[static_cast<std::size_t>(id)];
        if (seen == 0)
            throw std::invalid_argument("flagged id " + std::to_string(id) + " is not among the judged ids");
        seen = 2;
    }
    Judgement judgement;
    judgement.Verdicts.reserve(ids.size());
    for (const int id : ids) {
        CentreVerdict verdict;
        verdict.Id = id;
        verdict.Degree = network.Degrees()[static_cast<std::size_t>(id)];
        verdict.Boundary = state[static_cast<std::size_t>(id)] == 2;
        // A detector's own reasons are not the Run's: the closest of these says only the verdict.
        verdict.Reason = verdict.Boundary ? VerdictReason::OpenChain : VerdictReason::ClosedRing;
        judgement.Verdicts.push_back(std::move(verdict));
    }
    return judgement;
}
