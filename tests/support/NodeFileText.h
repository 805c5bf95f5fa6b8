#pragma once

#include "generate/NodeFileWriter.h"
#include "model/NodePosition.h"

#include <sstream>
#include <string>
#include <vector>

// The text of the node file that holds `positions`, as the generator writes it.
inline std::string NodeFileText(const std::vector<NodePosition>& positions)
{
    std::ostringstream out;
    WriteNodeFile(out, positions);
    return out.str();
}
