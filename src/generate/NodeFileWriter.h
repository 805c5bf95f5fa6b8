#pragma once

#include "model/NodePosition.h"

#include <ostream>
#include <vector>

// Writes a node file: the count on the first line, then one "X Y" line per
// node, every line ending in "\n". The stream's state tells whether it worked.
void WriteNodeFile(std::ostream& out, const std::vector<NodePosition>& positions);
