/*
 * Builds a network from a file, a stream or positions in memory, then answers questions about its
 * nodes and links. Each opening fills a fresh NetworkState inside a wrapper that retells reading
 * and linking errors as StudyError, and ends in Keep, which copies results out of the state and
 * empties the display. Files and streams leave the whole work to OpenNetwork, while positions are
 * loaded here and linked from one of three sources. Queries read the kept copies or the state
 * itself; Use lends the state out under a mutex.
 */
#include "study/StudyNetwork.h"

#include "model/Errors.h"
#include "network/LinkFileReader.h"
#include "network/MemoryBudget.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "network/OpenNetwork.h"
#include "study/StudyDisplay.h"
#include "study/StudyError.h"
#include "truth/PositionsDigest.h"

#include <stdexcept>

namespace {

constexpr const char* NoNodes = "the network has no nodes, so its average degree (0 / 0) is undefined";

FaultKind LinkFaultKind(LinkFileError::Fault fault)
{
    // Text breaks out to the shared return, so every path yields a fault kind.
    switch (fault) {
    case LinkFileError::Fault::Unreadable:
        return FaultKind::Unreadable;
    case LinkFileError::Fault::OverBudget:
        return FaultKind::OverBudget;
    case LinkFileError::Fault::Text:
        break;
    }
    return FaultKind::BadData;
}

// The Open's faults told as a study's, naming what was opened.
template <typename Open>
AverageDegree Opening(const std::string& subject, Open open)
{
    try {
        return open();
    } catch (const NodeFileError& error) {
        // A nonzero errno counts as a file that could not be read; with 0 its content is at fault.
        throw StudyError(subject, error.what(), error.Errno() != 0 ? FaultKind::Unreadable : FaultKind::BadData);
    } catch (const LinkFileError& error) {
        // The subject is the link file's own name, not that of the network being opened.
        throw StudyError(error.File(), error.what(), LinkFaultKind(error.Kind()));
    } catch (const InvalidFloatingPointOperation&) {
        throw StudyError(subject, NoNodes);
    } catch (const MemoryBudgetExceeded& error) {
        throw StudyError(subject, error.what(), FaultKind::OverBudget);
    }
}

}  // namespace

// A mutex cannot be moved, so it is held through a pointer, which lets the network move. A
// moved-from network has neither state nor mutex and must not be queried.
StudyNetwork::StudyNetwork() : state_(std::make_unique<NetworkState>()), inUse_(std::make_unique<std::mutex>()) {}
StudyNetwork::StudyNetwork(StudyNetwork&&) noexcept = default;
StudyNetwork& StudyNetwork::operator=(StudyNetwork&&) noexcept = default;
StudyNetwork::~StudyNetwork() = default;

StudyNetwork StudyNetwork::ThroughOpen(const std::string& subject, std::istream* input, const NetworkOptions& options)
{
    StudyNetwork network;
    network.name_ = subject;
    StudyDisplay display(options.KeepDrawing);
    network.state_->MemoryBudget = options.MemoryLimit.value_or(DefaultMemoryBudget());
    OpenSettings open;
    open.Range = options.Range;
    open.Tail = options.Tail;
    open.Input = input;
    open.Links = options.Links;
    open.LinkFile = options.LinkFile;
    open.LinkFileFilter = options.LinkFileFilter;
    open.Stop = options.Stop;
    // Opening finishes before Keep is entered, so Keep finds the state filled and the display
    // complete.
    network.Keep(Opening(subject, [&] { return OpenNetwork(*network.state_, subject, display, open); }), display);
    return network;
}

StudyNetwork StudyNetwork::FromFile(const std::string& path, const NetworkOptions& options)
{
    return ThroughOpen(path, nullptr, options);
}

StudyNetwork StudyNetwork::FromStream(std::istream& input, const std::string& subject, const NetworkOptions& options)
{
    return ThroughOpen(subject, &input, options);
}

StudyNetwork StudyNetwork::FromPositions(std::vector<NodePosition> positions, const NetworkOptions& options, std::string name)
{
    StudyNetwork network;
    network.name_ = std::move(name);
    StudyDisplay display(options.KeepDrawing);
    NetworkState& state = *network.state_;
    state.MemoryBudget = options.MemoryLimit.value_or(DefaultMemoryBudget());
    // The Open after the reading: the nodes drawn, the range, the neighbours.
    const ::AverageDegree average = Opening(network.name_, [&] {
        LoadNodes(state, positions, display);
        // DiscoverNeighbours is handed no range of its own, so the state must carry it first.
        state.CommRange = options.Range;
        // Links given in memory win over a link file; the link model counts only when neither is
        // given.
        if (options.GivenLinks)
            return AdoptGivenNeighbours(
                state, ListsOfLinks(*options.GivenLinks, positions.size(), options.GivenLinksName, options.Stop), display);
        if (!options.LinkFile.empty())
            return AdoptGivenNeighbours(state,
                                        ReadLinkFile(options.LinkFile, positions.size(), state.MemoryBudget,
                                                     options.LinkFileFilter, options.Stop),
                                        display);
        return DiscoverNeighbours(state, display, options.Links, options.Stop);
    });
    // Moved only now, because the open above still reads the positions and their count.
    network.positions_ = std::move(positions);
    network.Keep(average, display);
    return network;
}

void StudyNetwork::Keep(const ::AverageDegree& average, StudyDisplay& display)
{
    averageDegree_ = average.Value;
    averageDegreeText_ = average.Text;
    openMemo_ = display.TakeMemoLines();
    openDrawing_ = display.TakeEllipses();
    const auto count = static_cast<std::size_t>(state_->NodeCount);
    // After a file or stream open positions_ is still empty, so it is filled from the state;
    // positions already one a node are left as given.
    if (positions_.size() != count) {
        positions_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            positions_[i] = {state_->Nodes[i].X, state_->Nodes[i].Y};
    }
    degrees_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        degrees_[i] = state_->Nodes[i].Degree;
}

std::span<const int> StudyNetwork::Neighbours(int id) const
{
    if (id < 0 || id >= Nodes())
        throw std::out_of_range("node " + std::to_string(id) + " is not in the network of " + std::to_string(Nodes()) +
                                " nodes");
    const Node_Attribute& node = state_->Nodes[id];
    // A view into the state, not a copy: it must not outlive the network or a change to its lists.
    return {node.Neighbours, static_cast<std::size_t>(node.Degree)};
}

std::vector<std::pair<int, int>> StudyNetwork::Edges() const
{
    std::vector<std::pair<int, int>> edges;
    edges.reserve(EdgeCount());
    for (int i = 0; i < state_->NodeCount; ++i) {
        const Node_Attribute& node = state_->Nodes[i];
        // A link stands in both ends' lists and is taken from the smaller: 2–5 is added at node 2,
        // since 5 > 2, and passed over at node 5.
        for (int k = 0; k < node.Degree; ++k)
            if (node.Neighbours[k] > i)
                edges.emplace_back(i, node.Neighbours[k]);
    }
    return edges;
}

std::uint64_t StudyNetwork::PositionsDigest() const
{
    ::PositionsDigest digest;
    for (const NodePosition& position : positions_)
        digest.Add(position);
    return digest.Value();
}

void StudyNetwork::Use(const std::function<void(NetworkState&)>& work)
{
    // Held until the work returns or throws, so the work must not call Use on the same network
    // again.
    const std::lock_guard lock(*inUse_);
    work(*state_);
}
