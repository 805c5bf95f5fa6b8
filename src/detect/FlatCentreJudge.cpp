#include "detect/FlatCentreJudge.h"

#include "detect/TwoHopPairs.h"

#include <algorithm>
#include <utility>

namespace {

std::uint64_t PairKey(int twoHop, int via)
{
    return (std::uint64_t{static_cast<std::uint32_t>(twoHop)} << 32) | static_cast<std::uint32_t>(via);
}

int TwoHopOf(std::uint64_t key) { return static_cast<int>(key >> 32); }
int ViaOf(std::uint64_t key) { return static_cast<int>(key & 0xffffffffU); }

}  // namespace

template <class Marks>
void FlatCentreJudge::RecordPairs(const NetworkState& network, int centre, const Marks& marked, NetworkDisplay& display,
                                  std::vector<char>* exhausted)
{
    ForEachTwoHopLink(network, centre, marked, simpleLinks_, exhausted, [&](int t, int v) {
        display.ProcessMessages();
        pairs_.push_back(PairKey(t, v));
    });
    pairCount_ = static_cast<int>(pairs_.size());
}

// The pairs are recorded neighbour by neighbour in the centre's ascending
// order, so ordering them by (two-hop node, neighbour) is the stable order
// by two-hop node that groups them.
void FlatCentreJudge::GroupCandidates()
{
    std::sort(pairs_.begin(), pairs_.end());
    ids_.resize(pairs_.size());
    std::transform(pairs_.begin(), pairs_.end(), ids_.begin(), ViaOf);
    for (std::size_t from = 0; from < pairs_.size();) {
        const int twoHop = TwoHopOf(pairs_[from]);
        std::size_t to = from + 1;
        while (to < pairs_.size() && TwoHopOf(pairs_[to]) == twoHop)
            ++to;
        const int links = static_cast<int>(to - from);
        if (links > 1)
            candidates_.push_back({twoHop, links, static_cast<int>(from), links});
        from = to;
    }
}

bool FlatCentreJudge::Covered(const IdSlice& candidate) const
{
    const auto containsAll = [&](const IdSlice& whole) {
        const int* a = ids_.data() + whole.First;
        const int* aEnd = a + whole.Size;
        const int* b = ids_.data() + candidate.First;
        const int* bEnd = b + candidate.Size;
        while (a != aEnd && b != bEnd) {
            if (*b < *a)
                return false;
            if (!(*a < *b))
                ++b;
            ++a;
        }
        return b == bEnd;
    };
    return std::any_of(cycleSets_.begin(), cycleSets_.end(), containsAll);
}

void FlatCentreJudge::SelectCycleSets()
{
    if (candidates_.empty())
        return;
    // Most links first; among equals, the ascending node order they were grouped in.
    std::sort(candidates_.begin(), candidates_.end(), [](const IdSlice& a, const IdSlice& b) {
        return a.LinkCount != b.LinkCount ? a.LinkCount > b.LinkCount : a.NodeId < b.NodeId;
    });
    // The first candidate is copied, repeats and all, before the lists are tidied.
    IdSlice first = candidates_.front();
    const std::size_t copyAt = ids_.size();
    ids_.resize(copyAt + static_cast<std::size_t>(first.Size));
    std::copy_n(ids_.begin() + first.First, first.Size, ids_.begin() + static_cast<std::ptrdiff_t>(copyAt));
    first.First = static_cast<int>(copyAt);
    cycleSets_.push_back(first);
    for (IdSlice& candidate : candidates_) {
        const auto begin = ids_.begin() + candidate.First;
        candidate.Size = static_cast<int>(std::unique(begin, begin + candidate.Size) - begin);
    }
    for (std::size_t d = 1; d < candidates_.size(); ++d) {
        if (!Covered(candidates_[d]))
            cycleSets_.push_back(candidates_[d]);
    }
    std::sort(cycleSets_.begin(), cycleSets_.end(), [](const IdSlice& a, const IdSlice& b) { return a.NodeId < b.NodeId; });
}

std::vector<Two_Hop_Set> FlatCentreJudge::CycleSetsAsGroups() const
{
    std::vector<Two_Hop_Set> sets;
    sets.reserve(cycleSets_.size());
    for (const IdSlice& set : cycleSets_) {
        const auto begin = ids_.begin() + set.First;
        sets.push_back({set.NodeId, set.LinkCount, std::vector<int>(begin, begin + set.Size), false});
    }
    return sets;
}

int FlatCentreJudge::Count(const IdSlice& set, int id) const
{
    const auto begin = ids_.begin() + set.First;
    return static_cast<int>(std::count(begin, begin + set.Size, id));
}

// The position in set `index` of the id that the other sets hold most
// often; the first such position on ties.
int FlatCentreJudge::MostSharedNeighbour(std::size_t index) const
{
    const IdSlice& list = cycleSets_[index];
    int best = 0;
    int bestCount = -1;
    for (int a = 0; a < list.Size; ++a) {
        const int id = ids_[static_cast<std::size_t>(list.First + a)];
        int count = 0;
        for (std::size_t j = 0; j < cycleSets_.size(); ++j) {
            if (j != index)
                count += Count(cycleSets_[j], id);
        }
        if (count > bestCount) {
            best = a;
            bestCount = count;
        }
    }
    return best;
}

void FlatCentreJudge::RemoveEverywhere(int id)
{
    for (IdSlice& set : cycleSets_) {
        const auto begin = ids_.begin() + set.First;
        set.Size = static_cast<int>(std::remove(begin, begin + set.Size, id) - begin);
    }
}

// Seeds the walk from the first cycle set and follows it from set to set;
// the ring closes when a step reaches an id of the first set.
VerdictReason FlatCentreJudge::Decide()
{
    if (cycleSets_.empty())
        return VerdictReason::NoCycleSets;
    if (cycleSets_.size() < 4)
        return VerdictReason::FewerThanFourCycleSets;
    visited_.assign(cycleSets_.size(), 0);
    IdSlice& first = cycleSets_.front();
    const int k = MostSharedNeighbour(0);
    visited_[0] = 1;
    closingIds_.assign(ids_.begin() + first.First, ids_.begin() + first.First + first.Size);
    if (first.Size == 0)
        return VerdictReason::OpenChain;
    int target = ids_[static_cast<std::size_t>(first.First + k)];
    const auto begin = ids_.begin() + first.First;
    first.Size = static_cast<int>(std::remove(begin, begin + first.Size, target) - begin);
    for (;;) {
        std::size_t i = 0;
        while (i < cycleSets_.size() && (visited_[i] || !Holds(cycleSets_[i], target)))
            ++i;
        if (i == cycleSets_.size())
            return VerdictReason::OpenChain;
        const IdSlice& set = cycleSets_[i];
        // The choice is made before the removal, so the target takes part in it.
        const int choice = MostSharedNeighbour(i);
        const int lastBefore = ids_[static_cast<std::size_t>(set.First + set.Size - 1)];
        RemoveEverywhere(target);
        // The choice is not adjusted for the removal; past the end it means the former last entry.
        const int next = choice < set.Size ? ids_[static_cast<std::size_t>(set.First + choice)] : lastBefore;
        visited_[i] = 1;
        if (std::find(closingIds_.begin(), closingIds_.end(), next) != closingIds_.end())
            return VerdictReason::ClosedRing;
        target = next;
    }
}

void FlatCentreJudge::RecordPairsInCells(const CellOrderedLinks& links, int slot, NetworkDisplay& display)
{
    // A centre judged on its own sees itself and its neighbours marked: they
    // are flagged by slot for the centre's judgement and cleared after it,
    // so that a two-hop slot's mark is one read near it rather than a search
    // of the centre's list. A byte a slot: every thread has its own flags.
    if (marked_.size() != static_cast<std::size_t>(links.Nodes()))
        marked_.assign(static_cast<std::size_t>(links.Nodes()), 0);
    const std::span<const int> around = links.NeighbourSlots(slot);
    const auto mark = [&](char value) {
        if (!around.empty())
            marked_[static_cast<std::size_t>(slot)] = value;
        for (const int via : around)
            marked_[static_cast<std::size_t>(via)] = value;
    };
    // Cleared however the centre ends: a failed allocation must not leave
    // marks for the next centre this judge takes.
    struct Unmark {
        const decltype(mark)& Clear;
        ~Unmark() { Clear(0); }
    };
    mark(1);
    const Unmark unmark{mark};
    for (const int via : around) {
        const int v = links.IdAt(via);
        for (const int twoHop : links.NeighbourSlots(via)) {
            if (marked_[static_cast<std::size_t>(twoHop)] != 0)
                continue;
            display.ProcessMessages();
            pairs_.push_back(PairKey(links.IdAt(twoHop), v));
        }
    }
    pairCount_ = static_cast<int>(pairs_.size());
}

void FlatCentreJudge::Begin()
{
    pairs_.clear();
    candidates_.clear();
    cycleSets_.clear();
}

CentreVerdict FlatCentreJudge::Conclude(int id, int degree, NetworkDisplay& display)
{
    GroupCandidates();
    SelectCycleSets();
    CentreVerdict verdict{id, degree, {}, false, VerdictReason::NoCycleSets};
    if (keepCycleSets_)
        verdict.CycleSets = CycleSetsAsGroups();
    display.ProcessMessages();
    verdict.Reason = Decide();
    verdict.Boundary = verdict.Reason != VerdictReason::ClosedRing;
    return verdict;
}

template <class Marks>
CentreVerdict FlatCentreJudge::Judge(const NetworkState& network, int centre, const Marks& marked,
                                     NetworkDisplay& display, std::vector<char>* exhausted)
{
    Begin();
    RecordPairs(network, centre, marked, display, exhausted);
    const Node_Attribute& node = network.Nodes[centre];
    return Conclude(node.Id, node.Degree, display);
}

CentreVerdict FlatCentreJudge::JudgeInCells(const CellOrderedLinks& links, int slot, NetworkDisplay& display)
{
    Begin();
    RecordPairsInCells(links, slot, display);
    return Conclude(links.IdAt(slot), static_cast<int>(links.NeighbourSlots(slot).size()), display);
}

template CentreVerdict FlatCentreJudge::Judge<RecordMarks>(const NetworkState&, int, const RecordMarks&, NetworkDisplay&,
                                                           std::vector<char>*);
template CentreVerdict FlatCentreJudge::Judge<NeighbourhoodMarks>(const NetworkState&, int, const NeighbourhoodMarks&,
                                                                  NetworkDisplay&, std::vector<char>*);
