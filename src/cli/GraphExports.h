#pragma once

#include "study/DetectionRun.h"
#include "cli/PathOption.h"
#include "exports/GraphTable.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Where "detect" writes the network for other tools; "-" is standard output.
struct ExportOptions {
    std::optional<std::string> GraphMl;
    std::optional<std::string> NodeCsv;
    std::optional<std::string> EdgeCsv;

    bool Wanted() const { return GraphMl || NodeCsv || EdgeCsv; }
    // Whether one of them takes standard output, where the report would go.
    bool ToStandardOutput() const
    {
        return IsStandardOutput(GraphMl) || IsStandardOutput(NodeCsv) || IsStandardOutput(EdgeCsv);
    }
    void AddOutputs(std::vector<NamedFile>& outputs) const;
};

// Declares --graphml, --csv and --edges-csv.
void AddExportOptions(CLI::App& detect, ExportOptions& options);

// The result as a table; `result` must hold the graph (DetectionSettings::KeepGraph).
GraphTable GraphTableOf(const DetectionResult& result);

// Writes each export asked for. Throws OutputError naming a path that cannot be written.
void WriteExports(const ExportOptions& options, const DetectionResult& result, std::ostream& out);
