#include "cli/GraphExports.h"

#include "cli/CommandError.h"
#include "exports/CsvTables.h"
#include "exports/GraphMlFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>

namespace {

using Writer = std::function<void(std::ostream&, const GraphTable&)>;

void WriteTo(const std::string& path, const char* what, const Writer& write, const GraphTable& table, std::ostream& out)
{
    if (path.empty())
        return;
    if (path == "-") {
        write(out, table);
        return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw CommandError(path, std::string("cannot create the ") + what + ": " + std::strerror(errno));
    write(file, table);
    file.close();
    if (!file)
        throw CommandError(path, std::string("cannot write the ") + what);
}

}  // namespace

void AddExportOptions(CLI::App& detect, ExportOptions& options)
{
    detect
        .add_option("--graphml", options.GraphMl,
                    "Write the unit-disk graph (edges closer than the range) with every node's position, degree and "
                    "verdict as GraphML, - for standard output")
        ->type_name("PATH");
    detect.add_option("--csv", options.NodeCsv, "Write one CSV row per node with the same columns, - for standard output")
        ->type_name("PATH");
    detect.add_option("--edges-csv", options.EdgeCsv, "Write the edges as source,target CSV rows, - for standard output")
        ->type_name("PATH");
    detect.callback([&options] {
        const int toOutput = (options.GraphMl == "-") + (options.NodeCsv == "-") + (options.EdgeCsv == "-");
        if (toOutput > 1)
            throw CLI::ValidationError("--graphml, --csv, --edges-csv", "only one of them can write to standard output");
    });
}

GraphTable GraphTableOf(const DetectionResult& result)
{
    GraphTable table;
    table.File = result.File;
    table.Range = result.Range;
    table.AverageDegree = result.AverageDegree;
    table.Version = TARVOLEN_VERSION;
    table.Scored = result.JudgementScore.has_value();
    table.Nodes.resize(result.Positions.size());
    for (std::size_t i = 0; i < table.Nodes.size(); ++i) {
        NodeRow& node = table.Nodes[i];
        node.X = result.Positions[i].X;
        node.Y = result.Positions[i].Y;
        node.Degree = result.Degrees[i];
        if (table.Scored) {
            node.AlphaBoundary = result.AlphaBoundary[i];
            node.Band = result.Band[i];
        }
    }
    for (const CentreVerdict& verdict : result.Verdicts) {
        NodeRow& node = table.Nodes[static_cast<std::size_t>(verdict.Id)];
        node.Judged = true;
        node.Boundary = verdict.Boundary;
        node.Reason = ReasonText(verdict.Reason);
    }
    table.Edges = result.Edges;
    return table;
}

void WriteExports(const ExportOptions& options, const DetectionResult& result, std::ostream& out)
{
    const GraphTable table = GraphTableOf(result);
    WriteTo(options.GraphMl, "GraphML file", WriteGraphMl, table, out);
    WriteTo(options.NodeCsv, "node table", WriteNodeCsv, table, out);
    WriteTo(options.EdgeCsv, "edge table", WriteEdgeCsv, table, out);
}
