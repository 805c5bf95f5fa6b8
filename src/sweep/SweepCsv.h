#pragma once

#include "sweep/SweepRow.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// sweep.csv: a header, then one row per network:
//   target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,
//   truth_plus,found,accepted,false_alarms,missed,interior,precision,recall,f1,seconds
// led by detector and then links when the sweep has them, and, scored by
// border, ...,seconds,borders,seen,found,enclosed,edge_enclosed,false_groups,false_nodes.
// Degrees have four decimals, ratios six, seconds three; a ratio without a
// denominator is left empty. Reading a written row and writing it again
// gives the same text.
extern const char* const SweepCsvHeader;
// The same with a first column "detector", for a sweep that names its
// detectors (every row then names its own).
extern const char* const SweepCsvDetectorHeader;

// The suffix of any header for a sweep that scores by border: every row
// then ends with how its obstacles (the borders but the field's edge) and its
// edge fared, edge_enclosed as 1 or 0.
extern const char* const SweepCsvBorderColumns;

// The columns a table has beyond those of every sweep.
struct SweepColumns {
    bool Detector = false;  // "detector", first: a sweep that names its detectors
    bool Links = false;     // "links", after the detector: networks not linked by the unit disk
    bool Borders = false;   // the border columns, last: a sweep that scores by border
    friend bool operator==(const SweepColumns&, const SweepColumns&) = default;
};

// The columns of the rows' table: those of the first row, which every row shares.
SweepColumns ColumnsOf(const std::vector<SweepRow>& rows);

// The header of a table with these columns.
std::string SweepCsvHeaderOf(const SweepColumns& columns);

// The columns of a header SweepCsvHeaderOf writes; nothing for any other text.
std::optional<SweepColumns> ColumnsOfHeader(std::string_view header);

void WriteSweepCsv(std::ostream& out, const std::vector<SweepRow>& rows);

// Throws std::runtime_error naming the line for a file that is not a sweep.csv.
std::vector<SweepRow> ReadSweepCsv(std::istream& in, const std::string& name);

// One row as sweep.csv writes it, without the line break.
std::string SweepCsvLine(const SweepRow& row);

// One line of sweep.csv back as a row. Its detector and link model may come
// in either order: tables of earlier versions wrote the link model first.
// Throws std::invalid_argument saying what is wrong with it (not where: the
// caller knows the line).
SweepRow ParseSweepCsvLine(std::string_view line);

// A degree as the table writes it, four decimals: two degrees that give the
// same text are one column value.
std::string SweepDegreeText(double degree);
