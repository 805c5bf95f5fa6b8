/*
 * Owns the storage behind a network's records and hands out plain pointers into it. A node array
 * comes first, then the neighbour ids its records point at, then the tables and centre states of a
 * run, which ResetRunState drops while the nodes and their neighbours stay.
 */
#include "model/NetworkState.h"

void NetworkState::ReplaceNodes(std::unique_ptr<Node_Attribute[]> nodes, int count)
{
    pairTables_.clear();
    groupTables_.clear();
    centres_.clear();
    neighbourIds_ = {};
    listing_ = LinkListing::AsGiven;
    nodeStorage_ = std::move(nodes);
    Nodes = nodeStorage_.get();
    NodeCount = count;
}

const int* NetworkState::AdoptNeighbourIds(std::vector<int> ids, LinkListing listing)
{
    neighbourIds_ = std::move(ids);
    listing_ = listing;
    // A network without links still has its (empty) arrays, told apart from
    // a network whose neighbours were never found.
    neighbourIds_.reserve(1);
    // Taken after the reserve, which may give an empty list its first storage.
    return neighbourIds_.data();
}

std::vector<Pairs>* NetworkState::NewPairTable()
{
    return pairTables_.emplace_back(std::make_unique<std::vector<Pairs>>()).get();
}

std::vector<Two_Hop_Set>* NetworkState::NewGroupTable()
{
    return groupTables_.emplace_back(std::make_unique<std::vector<Two_Hop_Set>>()).get();
}

CentreState& NetworkState::Centre(int id)
{
    const auto index = static_cast<std::size_t>(id);
    // Fills the lower ids too: a first request for node 4 makes states 0 to 4.
    while (centres_.size() <= index)
        centres_.emplace_back();
    return centres_[index];
}

void NetworkState::ResetRunState()
{
    for (int i = 0; Nodes != nullptr && i < NodeCount; ++i)
        Nodes[i].Mark = -1;
    centres_.clear();
    pairTables_.clear();
    groupTables_.clear();
}
