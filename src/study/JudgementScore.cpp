/*
 * Labels each judged node by its place in T and T+, then has ScoreJudgement turn the labels into
 * one Score. ScoreAgainstTruth leaves the labelling to LabelJudgedNodes, while ScoreAgainstFlags
 * reads it from flags already made for the whole network. ScoreByBorder takes nodes that are
 * already labelled, so it comes after either.
 */
#include "study/JudgementScore.h"

#include <stdexcept>
#include <string>

namespace {

void CheckFlags(const StudyNetwork& network, const std::vector<bool>& flags, const char* what)
{
    if (flags.size() != static_cast<std::size_t>(network.Nodes()))
        throw std::invalid_argument(std::string(what) + " has " + std::to_string(flags.size()) +
                                    " flags, the network has " + std::to_string(network.Nodes()) + " nodes");
}

// False for a node without neighbours. The node's own flag is not looked at; the caller tests that
// first.
bool HasFlaggedNeighbour(const StudyNetwork& network, int id, const std::vector<bool>& flags)
{
    for (const int n : network.Neighbours(id))
        if (flags[static_cast<std::size_t>(n)])
            return true;
    return false;
}

}  // namespace

ScoredJudgement ScoreAgainstTruth(const StudyNetwork& network, const Judgement& judgement, const TruthSource& truth,
                                  ByBorder byBorder)
{
    if (byBorder == ByBorder::Yes && !truth.Field)
        throw std::invalid_argument("a score by border needs the field the network was made in");
    ScoredJudgement scored;
    scored.Judged = LabelJudgedNodes(network.State(), network.Positions(), judgement.Verdicts, truth);
    scored.Result = ScoreJudgement(scored.Judged);
    if (byBorder == ByBorder::Yes)
        scored.Borders = ScoreByBorder(network, scored.Judged, *truth.Field);
    return scored;
}

BorderScore ScoreByBorder(const StudyNetwork& network, std::span<const JudgedNode> judged, const FieldTruth& field)
{
    return ScoreBorders(network.State(), network.Positions(), judged, field);
}

ScoredJudgement ScoreAgainstFlags(const StudyNetwork& network, const Judgement& judgement, const std::vector<bool>& alpha,
                                  const std::optional<std::vector<bool>>& band)
{
    // The sizes are checked up front because indexing a vector<bool> with [] does no bounds check.
    CheckFlags(network, alpha, "the alpha-boundary");
    if (band)
        CheckFlags(network, *band, "the band");
    ScoredJudgement scored;
    scored.Judged.reserve(judgement.Verdicts.size());
    for (const CentreVerdict& verdict : judgement.Verdicts) {
        if (verdict.Id < 0 || verdict.Id >= network.Nodes())
            throw std::invalid_argument("judged id " + std::to_string(verdict.Id) + " is not a node of the network");
        const auto at = static_cast<std::size_t>(verdict.Id);
        JudgedNode node{verdict.Id, verdict.Boundary, alpha[at], false};
        // T+ holds all of T: a node flagged in alpha counts even when its band flag is false.
        // Without a band, a node not flagged in alpha joins only through a neighbour that is.
        node.InTruthPlus = node.InTruth || (band ? (*band)[at] : HasFlaggedNeighbour(network, verdict.Id, alpha));
        scored.Judged.push_back(node);
    }
    scored.Result = ScoreJudgement(scored.Judged);
    return scored;
}
