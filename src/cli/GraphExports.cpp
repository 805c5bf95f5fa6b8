/*
 * Exports a detection result as GraphML or CSV. The command line fills up to three paths,
 * AddOutputs lists them for checking before the work, and WriteExports builds one GraphTable and
 * hands it to a writer for each path given. The three files therefore agree with each other.
 */
#include "cli/GraphExports.h"

#include "exports/CsvTables.h"
#include "exports/GraphMlFile.h"
#include "output/AtomicFile.h"

#include <ostream>

void AddExportOptions(CLI::App& detect, ExportOptions& options)
{
    AddPathOption(detect, "--graphml", options.GraphMl,
                  "Write the unit-disk graph (edges closer than the range) with every node's position, degree and "
                  "verdict as GraphML, - for standard output");
    AddPathOption(detect, "--csv", options.NodeCsv, "Write one CSV row per node with the same columns, - for standard output");
    AddPathOption(detect, "--edges-csv", options.EdgeCsv, "Write the edges as source,target CSV rows, - for standard output");
}

void ExportOptions::AddOutputs(std::vector<NamedFile>& outputs) const
{
    AddNamedFile(outputs, "--graphml", GraphMl);
    AddNamedFile(outputs, "--csv", NodeCsv);
    AddNamedFile(outputs, "--edges-csv", EdgeCsv);
}

// Needs a result whose graph was kept: Degrees must be as long as Positions, and for a scored run
// AlphaBoundary and Band too, since all are read by node id.
GraphTable GraphTableOf(const DetectionResult& result)
{
    GraphTable table;
    table.File = result.File;
    table.Range = result.Range;
    table.AverageDegree = result.AverageDegree;
    table.Version = TARVOLEN_VERSION;
    table.Scored = result.JudgementScore.has_value();
    table.Detector = result.Detector;
    table.PositionAware = result.PositionAware;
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
    // Verdicts, Reasons and Scores run in parallel by k, while the rows go by node id: if
    // Verdicts[0].Id is 7, then Reasons[0] and Scores[0] belong to row 7. A node without a verdict
    // is never marked as judged here.
    for (std::size_t k = 0; k < result.Verdicts.size(); ++k) {
        const CentreVerdict& verdict = result.Verdicts[k];
        NodeRow& node = table.Nodes[static_cast<std::size_t>(verdict.Id)];
        node.Judged = true;
        node.Boundary = verdict.Boundary;
        // A detector other than the Run gives its own reason and score.
        node.Reason = result.Reasons.empty() ? std::string(ReasonText(verdict.Reason)) : std::string(result.Reasons[k]);
        if (!result.Scores.empty())
            node.Score = result.Scores[k];
    }
    table.Edges = result.Edges;
    return table;
}

void WriteExports(const ExportOptions& options, const DetectionResult& result, std::ostream& out)
{
    // Built before any path is looked at, so the graph must have been kept even if no export was
    // asked for.
    const GraphTable table = GraphTableOf(result);
    const auto write = [&](const std::optional<std::string>& path, void (*writer)(std::ostream&, const GraphTable&)) {
        if (path)
            WriteOutputFile(*path, [&](std::ostream& stream) { writer(stream, table); }, out);
    };
    write(options.GraphMl, WriteGraphMl);
    write(options.NodeCsv, WriteNodeCsv);
    write(options.EdgeCsv, WriteEdgeCsv);
}
