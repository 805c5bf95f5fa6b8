#pragma once

#include "model/WorkStop.h"
#include "network/LinkFilter.h"
#include "network/NeighbourLists.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A link file that cannot be read as the links of its network. The message
// tells the fault and its line; File() names the file.
class LinkFileError : public std::runtime_error {
public:
    enum class Fault {
        Text,        // the text is not the links of the network
        Unreadable,  // the file cannot be opened or read
        OverBudget,  // the links would not fit the memory budget
    };

    LinkFileError(std::string file, const std::string& fault, int error = 0)
        : std::runtime_error(fault), file_(std::move(file)), errno_(error),
          fault_(error != 0 ? Fault::Unreadable : Fault::Text)
    {
    }
    LinkFileError(std::string file, const std::string& fault, Fault kind)
        : std::runtime_error(fault), file_(std::move(file)), errno_(0), fault_(kind)
    {
    }

    const std::string& File() const { return file_; }
    // The system's errno when the file could not be opened or read, 0 for a fault in its text.
    int Errno() const { return errno_; }
    Fault Kind() const { return fault_; }

private:
    std::string file_;
    int errno_;
    Fault fault_;
};

// The longest line a link file may hold, line end aside: a header or a
// link with its measurements needs a few dozen characters, and a longer line is refused as soon
// as it passes this, so that an endless line (/dev/zero) is not read on.
inline constexpr std::size_t LinkFileLineLimit = 4096;

// What the reader counts against the memory budget for each link it reads:
// its two ids, held as read, and the two places it takes in the lists made
// from them, which are allocated while the ids are still held.
inline constexpr std::size_t LinkFileBytesPerLink = 4 * sizeof(int);

// Reads a network's links from CSV, comma separated: a header naming its
// columns, among them source and target in any order (others, such as a
// testbed's time, rssi or prr, are ignored), then one link a line with as
// many columns, source and target two decimal ids of the node file's nodes
// 0 .. nodes - 1. A link stands for both directions and one given twice
// counts once; blank lines are skipped. A self-link, an id that is no
// node's, or a line that is not a link throws LinkFileError naming the
// line; a first line of ids, quoted names or quoted ids are told what to
// write instead. The lists come out ascending and symmetric.
//
// With a filter, only the links whose value in the filter's column passes
// it are kept; the header must name that column, and every link's value
// must be a number.
//
// The file is read in blocks and parsed as it comes: what reading holds is
// the links kept, LinkFileBytesPerLink each, and once they pass
// `memoryBudget` the file is refused (Fault::OverBudget) at that line.
// Once `stop` is requested (from another thread) it throws WorkStopped.
NeighbourLists ReadLinkFile(const std::string& path, std::size_t nodes, std::size_t memoryBudget = SIZE_MAX,
                            const std::optional<LinkFilter>& filter = std::nullopt, const WorkStop* stop = nullptr);

// The same for a stream already open; `name` stands for it in errors.
NeighbourLists ReadLinkStream(std::istream& input, const std::string& name, std::size_t nodes,
                              std::size_t memoryBudget = SIZE_MAX, const std::optional<LinkFilter>& filter = std::nullopt,
                              const WorkStop* stop = nullptr);

// The lists of links given in memory, checked as a file's lines are: a
// fault throws LinkFileError naming `name` and the link's row, from 0.
NeighbourLists ListsOfLinks(const std::vector<std::pair<int, int>>& links, std::size_t nodes, const std::string& name,
                            const WorkStop* stop = nullptr);

// The same for text in memory; `name` stands for the file in errors.
NeighbourLists ParseLinkText(std::string_view text, const std::string& name, std::size_t nodes,
                             std::size_t memoryBudget = SIZE_MAX, const std::optional<LinkFilter>& filter = std::nullopt);
