#pragma once

#include "detect/CellOrderedLinks.h"
#include "detect/CentreMarks.h"
#include "detect/RunDriver.h"
#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

#include <cstdint>
#include <vector>

// Judges centres one at a time, as CentreJudge does, with the same verdicts
// and the same display calls, but keeps a centre's pairs, groups and sets as
// slices of a few flat arrays that keep their capacity from centre to
// centre: judging a centre allocates nothing once the arrays have grown, and
// its lists sit together in memory. It keeps no state to hand over, so a Run
// that must leave its centres' states in the network uses CentreJudge.
// One judge per thread.
class FlatCentreJudge {
public:
    // `simpleLinks` promises that every link is listed once at each of its
    // ends (NetworkState::LinksListedOncePerEnd), so that a pair need not
    // look up its links at the far end.
    FlatCentreJudge(bool keepCycleSets, bool simpleLinks) : keepCycleSets_(keepCycleSets), simpleLinks_(simpleLinks) {}

    template <class Marks>
    CentreVerdict Judge(const NetworkState& network, int centre, const Marks& marked, NetworkDisplay& display,
                        std::vector<char>* exhausted = nullptr);

    // The same for the node in `slot`, judged on its own, from links laid out
    // in cell order; they list every link once at each end.
    CentreVerdict JudgeInCells(const CellOrderedLinks& links, int slot, NetworkDisplay& display);

    // The pairs the last judged centre recorded: one pump each.
    int PairsRecorded() const { return pairCount_; }

private:
    // A two-hop node's neighbours of the centre, ids_[First .. First + Size).
    struct IdSlice {
        int NodeId = 0;
        int LinkCount = 0;
        int First = 0;
        int Size = 0;
    };

    template <class Marks>
    void RecordPairs(const NetworkState& network, int centre, const Marks& marked, NetworkDisplay& display,
                     std::vector<char>* exhausted);
    void RecordPairsInCells(const CellOrderedLinks& links, int slot, NetworkDisplay& display);
    void Begin();
    CentreVerdict Conclude(int id, int degree, NetworkDisplay& display);
    void GroupCandidates();
    void SelectCycleSets();
    std::vector<Two_Hop_Set> CycleSetsAsGroups() const;
    VerdictReason Decide();

    bool Covered(const IdSlice& candidate) const;
    int Count(const IdSlice& set, int id) const;
    bool Holds(const IdSlice& set, int id) const { return Count(set, id) > 0; }
    int MostSharedNeighbour(std::size_t index) const;
    void RemoveEverywhere(int id);

    bool keepCycleSets_;
    bool simpleLinks_;
    int pairCount_ = 0;
    // (two-hop node << 32) | neighbour: sorted, they order the pairs by
    // two-hop node and, within one, by neighbour.
    std::vector<std::uint64_t> pairs_;
    std::vector<int> ids_;
    std::vector<IdSlice> candidates_;
    std::vector<IdSlice> cycleSets_;
    std::vector<char> visited_;
    std::vector<int> closingIds_;
    // By slot, whether the centre being judged marks it (JudgeInCells only).
    std::vector<char> marked_;
};

extern template CentreVerdict FlatCentreJudge::Judge<RecordMarks>(const NetworkState&, int, const RecordMarks&,
                                                                  NetworkDisplay&, std::vector<char>*);
extern template CentreVerdict FlatCentreJudge::Judge<NeighbourhoodMarks>(const NetworkState&, int,
                                                                         const NeighbourhoodMarks&, NetworkDisplay&,
                                                                         std::vector<char>*);
