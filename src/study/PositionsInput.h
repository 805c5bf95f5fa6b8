#pragma once

#include "model/NodePosition.h"
#include "network/NodeFileReader.h"

#include <iosfwd>
#include <string>
#include <vector>

// The positions of the node file at `file`, or of `standardInput` for "-",
// without opening a network: for the steps that need no neighbours. Throws
// StudyError naming the file as StudyNetwork's openings do. With `tail`,
// what the file held past its pairs is told there.
std::vector<NodePosition> ReadPositions(const std::string& file, std::istream& standardInput, IgnoredTail* tail = nullptr);
