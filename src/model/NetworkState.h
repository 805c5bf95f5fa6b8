#pragma once

#include "model/CentreState.h"
#include "model/NodeAttribute.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// How a network's neighbour arrays list its links. The neighbour search
// lists every link once at each of its ends; arrays made another way are
// taken as they are, with links perhaps listed twice or at one end only.
enum class LinkListing { AsGiven, OncePerEnd };

// The communication range at start, and the one every Open of the window sets.
inline constexpr double OpenCommRange = 18.0;

// The network the window works on: the node array and the values computed
// from it. Nodes is null until the first Open; the records point into
// storage this object owns, and replacing the nodes releases all of it.
class NetworkState {
public:
    Node_Attribute* Nodes = nullptr;
    int NodeCount = 0;
    double DegreeSum = 0.0;
    double CommRange = OpenCommRange;
    // Neighbour arrays larger than this are refused rather than allocated;
    // the programs choose it (network/MemoryBudget.h).
    std::size_t MemoryBudget = SIZE_MAX;

    NetworkState() = default;
    NetworkState(const NetworkState&) = delete;
    NetworkState& operator=(const NetworkState&) = delete;

    // Makes `nodes` the node array, releasing the previous network entirely.
    void ReplaceNodes(std::unique_ptr<Node_Attribute[]> nodes, int count);
    // Makes `ids` the storage of every node's neighbour array, releasing the
    // previous one; `listing` says how the arrays that point into it list the links.
    const int* AdoptNeighbourIds(std::vector<int> ids, LinkListing listing = LinkListing::AsGiven);
    // True when every link is known to be listed once at each of its ends, so
    // that a judgement need not count a link's listings at its far end.
    bool LinksListedOncePerEnd() const { return listing_ == LinkListing::OncePerEnd; }
    // How many neighbour ids the network holds.
    std::size_t NeighbourLinks() const { return neighbourIds_.size(); }

    // A fresh, empty table for one centre in one run; lives until the run state is reset.
    std::vector<Pairs>* NewPairTable();
    std::vector<Two_Hop_Set>* NewGroupTable();
    // The Run's state of node `id`, made empty the first time it is asked
    // for in a run. References stay valid until the run state is reset.
    CentreState& Centre(int id);
    // How many nodes have a centre state in this run.
    std::size_t CentresHeld() const { return centres_.size(); }
    // Gives every node the state that loading leaves: unmarked, no centre
    // state, no tables.
    void ResetRunState();

private:
    std::unique_ptr<Node_Attribute[]> nodeStorage_;
    std::vector<int> neighbourIds_;
    LinkListing listing_ = LinkListing::AsGiven;
    // A deque: growing it for a later centre keeps earlier references valid.
    std::deque<CentreState> centres_;
    std::vector<std::unique_ptr<std::vector<Pairs>>> pairTables_;
    std::vector<std::unique_ptr<std::vector<Two_Hop_Set>>> groupTables_;
};
