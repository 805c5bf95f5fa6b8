#pragma once

#include "model/NodePosition.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// What a node file holds after the pairs its count declares. The reader
// ignores it, as it always has; a caller may want to say so.
struct IgnoredTail {
    std::size_t Pairs = 0;   // whole pairs of 32-bit numbers
    bool OtherText = false;  // after them: a lone number or a token that is not one (not read further)
};

// Reads a node file: a count N, then N pairs X Y, all signed 32-bit decimal
// integers separated by any white space; what follows the N-th pair is
// ignored. The whole file is checked before anything is returned: a fault
// throws NodeFileError with the fault and, for a bad number, its line and
// text. A line ends with LF, CR LF or a CR alone.
//
// Without `tail` nothing after the N-th pair is read. With it, the reader
// reads on, as far as whole pairs of numbers go, and says there what it
// ignored.
std::vector<NodePosition> ReadNodeFile(const std::string& path, IgnoredTail* tail = nullptr);

// The same for a stream already open, such as standard input; `name` stands for it in errors.
std::vector<NodePosition> ReadNodeStream(std::istream& input, const std::string& name, IgnoredTail* tail = nullptr);

// The same for text already in memory; `name` stands for the file in errors.
std::vector<NodePosition> ParseNodeText(std::string_view text, const std::string& name, IgnoredTail* tail = nullptr);

// A warning about what a file with `declared` nodes held after them, such as
// "the count declares 3 nodes, but 2 more coordinate pairs follow; they were
// ignored"; empty when nothing was ignored.
std::string IgnoredTailText(const IgnoredTail& tail, std::size_t declared);
