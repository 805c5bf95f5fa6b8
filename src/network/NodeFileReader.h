#pragma once

#include "model/NodePosition.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Reads a node file: a count N, then N pairs X Y, all signed 32-bit decimal
// integers separated by any white space; what follows the N-th pair is not
// read. The whole file is checked before anything is returned: a fault
// throws NodeFileError naming the file, the fault and, for a bad number, its
// line and text.
std::vector<NodePosition> ReadNodeFile(const std::string& path);

// The same for a stream already open, such as standard input; `name` stands for it in messages.
std::vector<NodePosition> ReadNodeStream(std::istream& input, const std::string& name);

// The same for text already in memory; `name` stands for the file in messages.
std::vector<NodePosition> ParseNodeText(std::string_view text, const std::string& name);
