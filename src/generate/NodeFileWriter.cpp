#include "generate/NodeFileWriter.h"

#include <string>

void WriteNodeFile(std::ostream& out, const std::vector<NodePosition>& positions)
{
    // std::to_string ignores the stream's locale: no digit grouping can creep in.
    out << std::to_string(positions.size()) << '\n';
    for (const NodePosition& position : positions)
        out << std::to_string(position.X) << ' ' << std::to_string(position.Y) << '\n';
}
