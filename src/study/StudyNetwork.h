#pragma once

#include "model/NetworkState.h"
#include "model/NodePosition.h"
#include "model/RecordedEllipse.h"
#include "model/WorkStop.h"
#include "network/DegreeText.h"
#include "network/LinkFilter.h"
#include "network/LinkModel.h"
#include "network/NodeFileReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class StudyDisplay;

// How a network is opened; the defaults are the window's range and the
// programs' memory budget.
struct NetworkOptions {
    double Range = OpenCommRange;
    // Neighbour arrays needing more bytes are refused; half the physical memory when absent.
    std::optional<std::size_t> MemoryLimit;
    // Keep the Open's drawing calls (one ellipse a node) for a picture of it.
    bool KeepDrawing = false;
    // When set, a node file is read past its pairs and what it held there is told here.
    IgnoredTail* Tail = nullptr;
    // Which pairs are linked: the unit disk unless another model is chosen.
    LinkModel Links;
    // When not empty, the links are read from this CSV file (network/LinkFileReader.h) instead,
    // those that pass the filter when one is given.
    std::string LinkFile;
    std::optional<LinkFilter> LinkFileFilter;
    // When set, exactly these links, one pair a link (FromPositions only);
    // their faults are told under GivenLinksName, not the positions' name.
    std::optional<std::vector<std::pair<int, int>>> GivenLinks;
    std::string GivenLinksName = "edges";
    // When given and requested from another thread while the network is
    // opened, its links' search or reading ends by throwing WorkStopped.
    const WorkStop* Stop = nullptr;
};

// A network opened for a study: the nodes as read, every node's neighbours
// within the range and the average degree, through the same Open as the
// window's. It keeps its positions and degrees as arrays, read without a
// copy. Judging it uses its run state, which the judgements of one network
// take in turns (Use).
class StudyNetwork {
public:
    // Throws StudyError naming `path` for a file that cannot be read
    // (FaultKind::Unreadable), is not a node file or holds no nodes
    // (BadData), or whose network is over the memory budget (OverBudget);
    // a link file's faults name the link file.
    static StudyNetwork FromFile(const std::string& path, const NetworkOptions& options = {});
    // The same for a stream already open; `subject` names it in errors ("-" for standard input).
    static StudyNetwork FromStream(std::istream& input, const std::string& subject, const NetworkOptions& options = {});
    // The same for positions given, named `name` in errors.
    static StudyNetwork FromPositions(std::vector<NodePosition> positions, const NetworkOptions& options = {},
                                      std::string name = "positions");

    StudyNetwork(StudyNetwork&&) noexcept;
    StudyNetwork& operator=(StudyNetwork&&) noexcept;
    ~StudyNetwork();

    // The file, stream or array it was opened from.
    const std::string& Name() const { return name_; }
    int Nodes() const { return static_cast<int>(positions_.size()); }
    double Range() const { return state_->CommRange; }
    double AverageDegree() const { return averageDegree_; }
    // As the memo shows it after its label, in 15 significant digits: "9.23733333333333".
    const std::string& AverageDegreeText() const { return averageDegreeText_; }

    // In node order: node i is at Positions()[i].
    std::span<const NodePosition> Positions() const { return positions_; }
    std::span<const std::int32_t> Degrees() const { return degrees_; }
    // Node `id`'s neighbours, ascending. Throws std::out_of_range for an id that is no node's.
    std::span<const int> Neighbours(int id) const;
    // Each link once, the smaller id first, ascending.
    std::vector<std::pair<int, int>> Edges() const;
    std::size_t EdgeCount() const { return state_->NeighbourLinks() / 2; }
    // xxHash's XXH3 of the positions, as a truth file records it.
    std::uint64_t PositionsDigest() const;

    // The Open's memo lines (the average degree) and, when kept, its drawing.
    const std::vector<std::string>& OpenMemoLines() const { return openMemo_; }
    const std::vector<RecordedEllipse>& OpenDrawing() const { return openDrawing_; }
    // The Open's drawing handed over, for a caller done with the network: a million nodes draw a million calls.
    std::vector<RecordedEllipse> TakeOpenDrawing() { return std::move(openDrawing_); }

    // The records, for the steps that read neighbour lists.
    const NetworkState& State() const { return *state_; }
    // Runs `work` on the run state alone: judgements of the same network on
    // several threads take turns, and none reads a state another changes.
    void Use(const std::function<void(NetworkState&)>& work);

private:
    StudyNetwork();
    // The window's Open of the file at `subject`, or of `input` when given.
    static StudyNetwork ThroughOpen(const std::string& subject, std::istream* input, const NetworkOptions& options);
    // Keeps what the Open made: the average, its memo lines and drawing, the arrays.
    void Keep(const ::AverageDegree& average, StudyDisplay& display);

    std::string name_;
    std::unique_ptr<NetworkState> state_;
    std::unique_ptr<std::mutex> inUse_;
    std::vector<NodePosition> positions_;
    std::vector<std::int32_t> degrees_;
    double averageDegree_ = 0.0;
    std::string averageDegreeText_;
    std::vector<std::string> openMemo_;
    std::vector<RecordedEllipse> openDrawing_;
};
