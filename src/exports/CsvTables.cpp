/*
 * Writes a graph table as comma-separated text, one table for nodes and one for edges. The
 * optional node columns depend on the table as a whole and not on the single row, so each row has
 * as many fields as the header.
 */
#include "exports/CsvTables.h"

#include <charconv>
#include <ostream>
#include <string>

namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

// A field with a comma, a quote or a line break goes in quotes, its quotes doubled.
std::string Field(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    // The text say "x" comes out as "say ""x""".
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The shortest text that reads back as the same double.
std::string ScoreText(double value)
{
    // The shortest form of a double fits in 32 characters. std::to_chars writes no closing null,
    // so the returned end gives the length.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

void WriteNodeCsv(std::ostream& out, const GraphTable& table)
{
    const bool named = !table.Detector.empty();
    out << "id,x,y,degree,judged,boundary,reason" << (table.Scored ? ",alpha_boundary,band" : "")
        << (named ? ",detector,score" : "") << '\n';
    for (std::size_t i = 0; i < table.Nodes.size(); ++i) {
        const NodeRow& n = table.Nodes[i];
        out << i << ',' << n.X << ',' << n.Y << ',' << n.Degree << ',' << Bool(n.Judged) << ',' << Bool(n.Boundary) << ','
            << Field(n.Reason);
        // A missing flag is written as false, which keeps the columns in place.
        if (table.Scored)
            out << ',' << Bool(n.AlphaBoundary.value_or(false)) << ',' << Bool(n.Band.value_or(false));
        // A node without a score gets an empty field after the detector's name, so it cannot be
        // mistaken for a score of 0.
        if (named)
            out << ',' << Field(table.Detector) << ',' << (n.Score ? ScoreText(*n.Score) : std::string());
        out << '\n';
    }
}

void WriteEdgeCsv(std::ostream& out, const GraphTable& table) { WriteEdgeCsv(out, table.Edges); }

void WriteEdgeCsv(std::ostream& out, std::span<const std::pair<int, int>> edges)
{
    out << "source,target\n";
    for (const auto& [source, target] : edges)
        out << source << ',' << target << '\n';
}
