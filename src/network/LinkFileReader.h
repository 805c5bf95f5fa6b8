#pragma once

#include "network/NeighbourLists.h"

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A link file that cannot be read as the links of its network. The message
// tells the fault and its line; File() names the file.
class LinkFileError : public std::runtime_error {
public:
    LinkFileError(std::string file, const std::string& fault, int error = 0)
        : std::runtime_error(fault), file_(std::move(file)), errno_(error)
    {
    }

    const std::string& File() const { return file_; }
    // The system's errno when the file could not be opened or read, 0 for a fault in its text.
    int Errno() const { return errno_; }

private:
    std::string file_;
    int errno_;
};

// Reads a network's links from CSV: the header "source,target", then one
// link a line, two decimal ids of the node file's nodes 0 .. nodes - 1. A
// link stands for both directions and one given twice counts once; blank
// lines are skipped. A self-link, an id that is no node's, or a line that is
// not two ids throws LinkFileError naming the line. The lists come out
// ascending and symmetric.
NeighbourLists ReadLinkFile(const std::string& path, std::size_t nodes);

// The lists of links given in memory, checked as a file's lines are: a
// fault throws LinkFileError naming `name` and the link's row, from 0.
NeighbourLists ListsOfLinks(const std::vector<std::pair<int, int>>& links, std::size_t nodes, const std::string& name);

// The same for text in memory; `name` stands for the file in errors.
NeighbourLists ParseLinkText(std::string_view text, const std::string& name, std::size_t nodes);
