/*
 * Judges one centre by recording its two-hop pairs, grouping them, selecting cycle sets and
 * walking these for a closed ring. The steps communicate through one state object, whose pair and
 * group tables belong to the judge and are reached by pointer.
 */
#include "detect/CentreJudge.h"

#include "detect/CycleSearch.h"
#include "detect/CycleSetSelection.h"
#include "detect/TwoHopPairs.h"

#include <optional>
#include <string>
#include <utility>

namespace {

VerdictReason Decide(CentreState& state, std::optional<int> target)
{
    if (state.CycleSets.empty())
        return VerdictReason::NoCycleSets;
    if (state.CycleSets.size() < 4)
        return VerdictReason::FewerThanFourCycleSets;
    if (!target)
        return VerdictReason::OpenChain;
    // The sets are passed by value, so the walk strips ids from a copy and the state keeps its
    // sets as seeded.
    const std::string text = FindCycle(state, state.CycleSets, *target);
    return text.empty() ? VerdictReason::OpenChain : VerdictReason::ClosedRing;
}

}  // namespace

void CentreJudge::Begin()
{
    // The tables keep their capacity from centre to centre; the rest starts empty.
    pairs_.clear();
    groups_.clear();
    state_ = CentreState{};
    // Renewed for every centre, which also covers a judge that was moved: its old pointers would
    // still lead to the tables of the object it came from.
    state_.PairTable = &pairs_;
    state_.GroupTable = &groups_;
}

void CentreJudge::HandStateTo(NetworkState& network, int centre)
{
    CentreState& kept = network.Centre(centre);
    // The move brings along pointers to the judge's own tables, so both must be replaced with
    // tables obtained from the network before the contents follow.
    kept = std::move(state_);
    kept.PairTable = network.NewPairTable();
    *kept.PairTable = std::move(pairs_);
    kept.GroupTable = network.NewGroupTable();
    *kept.GroupTable = std::move(groups_);
}

template <class Marks>
CentreVerdict CentreJudge::Judge(const NetworkState& network, int centre, const Marks& marked, NetworkDisplay& display,
                                 std::vector<char>* exhausted)
{
    Begin();
    RecordTwoHopPairs(network, centre, state_, marked, display, exhausted);
    GroupPairs(state_);
    SelectCycleSets(state_);

    const Node_Attribute& node = network.Nodes[centre];
    CentreVerdict verdict{node.Id, node.Degree, {}, false, VerdictReason::NoCycleSets};
    // Copied before seeding, which takes the target out of the first set.
    if (keepCycleSets_)
        verdict.CycleSets = state_.CycleSets;
    const std::optional<int> target = SeedCycle(state_);
    display.ProcessMessages();
    verdict.Reason = Decide(state_, target);
    verdict.Boundary = verdict.Reason != VerdictReason::ClosedRing;
    return verdict;
}

// The template body is visible only here, so another type of marks needs its own instantiation.
template CentreVerdict CentreJudge::Judge<RecordMarks>(const NetworkState&, int, const RecordMarks&, NetworkDisplay&,
                                                       std::vector<char>*);
template CentreVerdict CentreJudge::Judge<NeighbourhoodMarks>(const NetworkState&, int, const NeighbourhoodMarks&,
                                                              NetworkDisplay&, std::vector<char>*);
