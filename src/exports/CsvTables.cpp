#include "exports/CsvTables.h"

#include <ostream>

namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

// A field with a comma, a quote or a line break goes in quotes, its quotes doubled.
std::string Field(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

void WriteNodeCsv(std::ostream& out, const GraphTable& table)
{
    out << "id,x,y,degree,judged,boundary,reason" << (table.Scored ? ",alpha_boundary,band" : "") << '\n';
    for (std::size_t i = 0; i < table.Nodes.size(); ++i) {
        const NodeRow& n = table.Nodes[i];
        out << i << ',' << n.X << ',' << n.Y << ',' << n.Degree << ',' << Bool(n.Judged) << ',' << Bool(n.Boundary) << ','
            << Field(n.Reason);
        if (table.Scored)
            out << ',' << Bool(n.AlphaBoundary.value_or(false)) << ',' << Bool(n.Band.value_or(false));
        out << '\n';
    }
}

void WriteEdgeCsv(std::ostream& out, const GraphTable& table)
{
    out << "source,target\n";
    for (const auto& [source, target] : table.Edges)
        out << source << ',' << target << '\n';
}
