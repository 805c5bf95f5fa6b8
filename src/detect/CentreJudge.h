#pragma once

#include "detect/CentreMarks.h"
#include "detect/RunDriver.h"
#include "model/CentreState.h"
#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"
#include "model/Pairs.h"
#include "model/TwoHopSet.h"

#include <vector>

// Judges centres one at a time in state of its own, emptied for each: a
// centre's pairs, groups and sets live only while it is judged, so a run of
// a million centres holds one centre's state, not a million. Later centres
// read nothing of an earlier one but its marks. One judge per thread.
class CentreJudge {
public:
    explicit CentreJudge(bool keepCycleSets) : keepCycleSets_(keepCycleSets) {}
    CentreJudge(const CentreJudge&) = delete;
    CentreJudge& operator=(const CentreJudge&) = delete;
    CentreJudge(CentreJudge&&) = default;
    CentreJudge& operator=(CentreJudge&&) = default;

    // Records and groups the centre's two-hop pairs with the marks `marked`
    // tells, selects its cycle sets and walks them; pumps `display` once per
    // pair and once before the walk, as the Run does. It draws nothing.
    template <class Marks>
    CentreVerdict Judge(const NetworkState& network, int centre, const Marks& marked, NetworkDisplay& display,
                        std::vector<char>* exhausted = nullptr);

    // The pairs the last judged centre recorded: one pump each.
    int PairsRecorded() const { return state_.PairCount; }
    // Hands the last judged centre's state, with its tables, to the network
    // as the state of `centre`.
    void HandStateTo(NetworkState& network, int centre);

private:
    void Begin();

    bool keepCycleSets_;
    CentreState state_;
    std::vector<Pairs> pairs_;
    std::vector<Two_Hop_Set> groups_;
};

extern template CentreVerdict CentreJudge::Judge<RecordMarks>(const NetworkState&, int, const RecordMarks&,
                                                              NetworkDisplay&, std::vector<char>*);
extern template CentreVerdict CentreJudge::Judge<NeighbourhoodMarks>(const NetworkState&, int,
                                                                     const NeighbourhoodMarks&, NetworkDisplay&,
                                                                     std::vector<char>*);
