#pragma once

#include "cli/DetectionRun.h"
#include "exports/GraphTable.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

// Where "detect" writes the network for other tools; "-" is standard output.
struct ExportOptions {
    std::string GraphMl;
    std::string NodeCsv;
    std::string EdgeCsv;

    bool Wanted() const { return !GraphMl.empty() || !NodeCsv.empty() || !EdgeCsv.empty(); }
    // Whether one of them takes standard output, where the report would go.
    bool ToStandardOutput() const { return GraphMl == "-" || NodeCsv == "-" || EdgeCsv == "-"; }
};

// Declares --graphml, --csv and --edges-csv; at most one of them may be "-".
void AddExportOptions(CLI::App& detect, ExportOptions& options);

// The result as a table; `result` must hold the graph (DetectionSettings::KeepGraph).
GraphTable GraphTableOf(const DetectionResult& result);

// Writes each export asked for. Throws CommandError naming a path that cannot be written.
void WriteExports(const ExportOptions& options, const DetectionResult& result, std::ostream& out);
