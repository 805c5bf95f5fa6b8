/*
 * Turns sweep rows into CSV text and back, refusing lines whose fields cannot belong together.
 * Writing takes the header from the first row, then prints each row from its own fields. Reading
 * cleans up the lines, recognises the header as a layout, and then splits, parses and checks each
 * row before comparing it with that layout. The row functions throw std::invalid_argument without
 * a position, and the table reader adds the file and line. Header text, writer and parser agree on
 * column order only by convention, so a change to a column has to be made in all three.
 */
#include "sweep/SweepCsv.h"

#include "model/QuotedExcerpt.h"
#include "network/LinkModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstdio>
#include <istream>
#include <span>
#include <ostream>
#include <stdexcept>
#include <string_view>

// The names stand in the order SweepCsvLine writes and LineOfFields indexes; their number is
// CommonColumns.
const char* const SweepCsvHeader =
    "target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,truth_plus,found,accepted,false_alarms,"
    "missed,interior,precision,recall,f1,seconds";

const char* const SweepCsvDetectorHeader =
    "detector,target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,truth_plus,found,accepted,"
    "false_alarms,missed,interior,precision,recall,f1,seconds";

// Starts with a comma because it is appended directly to a header; its seven names are counted by
// BorderColumns.
const char* const SweepCsvBorderColumns = ",borders,seen,found,enclosed,edge_enclosed,false_groups,false_nodes";

namespace {

std::string Fixed(double value, int decimals)
{
    // A large value read from a table has hundreds of digits before the point: all of them are written.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    // The first call only measured, without the terminating null: 18 at four decimals is
    // "18.0000", length 7. The second call gets size() + 1 so that the last digit is not cut off,
    // its null landing on the string's own terminator.
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

// An absent ratio gives an empty field while a ratio of zero gives "0.000000", so reading can tell
// them apart.
std::string Ratio(const std::optional<double>& value) { return value ? Fixed(*value, 6) : std::string(); }

std::string BorderFields(const BorderSummary& b)
{
    std::string fields;
    // The flag is cast so that the list has one element type, and it prints as 1 or 0.
    // ParseBorderFields reads the fields in this same order.
    for (const std::size_t count : {b.Borders, b.Seen, b.Found, b.Enclosed, static_cast<std::size_t>(b.EdgeEnclosed),
                                    b.FalseGroups, b.FalseNodes})
        fields += ',' + std::to_string(count);
    return fields;
}

}  // namespace

// For example, 18.00001 and 18.00004 both give "18.0000".
std::string SweepDegreeText(double degree) { return Fixed(degree, 4); }

std::string SweepCsvLine(const SweepRow& r)
{
    const ScoreCounts& c = r.Counts;
    // The leading columns depend on this row alone, so rows of one table must agree on which they
    // fill. Fields are not quoted: a comma inside a detector or link text would shift the columns
    // after it.
    std::string line = (r.Detector.empty() ? std::string() : r.Detector + ',') +
                       (r.Links.empty() ? std::string() : r.Links + ',') + Fixed(r.TargetDegree, 4) + ',' +
                       Fixed(r.Degree, 4) + ',' + std::to_string(r.Seed) + ',' + std::to_string(r.Side) + ',' +
                       std::to_string(r.Nodes);
    for (const std::size_t count : {c.Judged, c.Flagged, c.Truth, c.TruthPlus, c.Found, c.Accepted, c.FalseAlarms,
                                    c.Missed, c.Interior})
        line += ',' + std::to_string(count);
    line += ',' + Ratio(r.Precision) + ',' + Ratio(r.Recall) + ',' + Ratio(r.F1) + ',' + Fixed(r.Seconds, 3);
    return r.Borders ? line + BorderFields(*r.Borders) : line;
}

namespace {

std::vector<std::string_view> Fields(std::string_view line)
{
    // The views point into the caller's line, which must outlive them.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    // The rest after the last comma is kept even when empty, so "a," gives two fields and an empty
    // line gives one.
    fields.push_back(line.substr(start));
    return fields;
}

template <class Number>
Number Parse(std::string_view field)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so without the end check "12x" would
    // pass as 12. Overflow, an empty field and a leading space or plus are refused too.
    if (error != std::errc() || end != field.data() + field.size())
        throw std::invalid_argument("not a number: " + QuotedExcerpt(field));
    // from_chars also reads "inf" and "nan", which no column may hold.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value) || value < 0)
            throw std::invalid_argument("not a finite number of at least 0: " + QuotedExcerpt(field));
    }
    return value;
}

std::optional<double> ParseRatio(std::string_view field)
{
    if (field.empty())
        return std::nullopt;
    // Parse has already refused negative values, so only the upper bound is left to check.
    const double value = Parse<double>(field);
    if (value > 1)
        throw std::invalid_argument("a ratio above 1: " + QuotedExcerpt(field));
    return value;
}

// The counts of one row must add up as a judgement's do.
void CheckCounts(const SweepRow& r)
{
    const ScoreCounts& c = r.Counts;
    // Judged 121, flagged 20, truth 15, truth plus 25, found 12, accepted 5, false alarms 3,
    // missed 3 and interior 98 pass: 12 + 5 + 3 = 20, 12 + 3 = 15, 20 + 3 + 98 = 121, and 15 <= 25
    // <= 121.
    const bool consistent = r.TargetDegree > 0 && c.Judged <= static_cast<std::size_t>(r.Nodes) &&
                            c.Found + c.Accepted + c.FalseAlarms == c.Flagged && c.Found + c.Missed == c.Truth &&
                            c.Flagged + c.Missed + c.Interior == c.Judged && c.Truth <= c.TruthPlus &&
                            c.TruthPlus <= c.Judged;
    if (!consistent)
        throw std::invalid_argument("the counts do not add up to a judgement of its nodes");
}

// A link model as the table writes it: a detector's name never starts so.
bool IsLinkModelField(std::string_view field)
{
    // Only the prefix is tested; ParseLinksField decides whether the rest is a valid model.
    for (const std::string_view kind : {"qudg:", "lognormal:", "ranges:"})
        if (field.starts_with(kind))
            return true;
    return false;
}

// A detector's name as the catalogue writes it, and not read as a link
// model: letters and '-', then optionally ':' and its parameter, a number
// or a model file's path, which may hold anything a field can but a
// quote or a control character.
bool IsDetectorName(std::string_view field)
{
    if (field.empty() || IsLinkModelField(field))
        return false;
    // Only the first colon divides the field, so a path may hold more of them. "degree:0.8" splits
    // into "degree" and "0.8", "cycles" has no parameter, and "cycles:" is refused for an empty
    // one.
    const std::size_t colon = field.find(':');
    const std::string_view name = field.substr(0, colon);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
        return false;
    if (colon == std::string_view::npos)
        return true;
    const std::string_view parameter = field.substr(colon + 1);
    return !parameter.empty() && std::none_of(parameter.begin(), parameter.end(), [](char c) {
        // Where char is signed, the bytes of a non-ASCII path would be negative and count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || c == '"';
    });
}

std::string ParseLinksField(std::string_view field)
{
    std::string links;
    try {
        links = LinkModelText(ParseLinkModel(std::string(field)));
    } catch (const LinkModelError& error) {
        // Rethrown as the type that ReadSweepCsv catches to add the line number.
        throw std::invalid_argument("not a link model: " + QuotedExcerpt(field) + ": " + error.what());
    }
    // Only the spelling LinkModelText produces is accepted, so equal models have equal texts and a
    // row read and written again keeps its field.
    if (links != field)
        throw std::invalid_argument("the link model " + QuotedExcerpt(field) + " is not written as " + links);
    return links;
}

constexpr std::size_t BorderColumns = 7;

// The border columns must tell a possible score: no more obstacles seen,
// found or enclosed than there are, a false group at least a node, and its
// nodes false alarms.
BorderSummary ParseBorderFields(std::span<const std::string_view> f, const ScoreCounts& counts)
{
    BorderSummary b;
    b.Borders = Parse<std::size_t>(f[0]);
    b.Seen = Parse<std::size_t>(f[1]);
    b.Found = Parse<std::size_t>(f[2]);
    b.Enclosed = Parse<std::size_t>(f[3]);
    // Compared as text, so that "01" or "true" is refused rather than rewritten differently.
    if (f[4] != "0" && f[4] != "1")
        throw std::invalid_argument("edge_enclosed is neither 1 nor 0: " + QuotedExcerpt(f[4]));
    b.EdgeEnclosed = f[4] == "1";
    b.FalseGroups = Parse<std::size_t>(f[5]);
    b.FalseNodes = Parse<std::size_t>(f[6]);
    // Enclosed is bounded by the borders, not by those seen or found. Groups and nodes must be
    // zero together: 0 false groups with 4 false nodes is refused.
    const bool consistent = b.Seen <= b.Borders && b.Found <= b.Seen && b.Enclosed <= b.Borders &&
                            b.FalseGroups <= b.FalseNodes && (b.FalseGroups == 0) == (b.FalseNodes == 0) &&
                            b.FalseNodes <= counts.FalseAlarms;
    if (!consistent)
        throw std::invalid_argument("the border columns do not add up to a score of its borders");
    return b;
}

// LineOfFields indexes f[0] to f[17] on the strength of this number.
constexpr std::size_t CommonColumns = 18;

// Takes the count of the whole line, before any border columns are cut off, so the message matches
// what the file shows.
std::invalid_argument FieldCountError(std::size_t fields)
{
    return std::invalid_argument(std::to_string(fields) + " fields instead of " + std::to_string(CommonColumns) +
                                 " (one more with a detector, one more with a link model, " +
                                 std::to_string(BorderColumns) + " more by border)");
}

// A row, and whether it wrote its link model before its detector, as tables
// of earlier versions did.
struct ParsedLine {
    SweepRow Row;
    bool LinksFirst = false;
};

// The detector and the link model before the common columns, each when the
// sweep has it: the link model is told by its text, wherever it stands. Two
// fields without a model are a column too many, told by the count of all.
void ParseLeadingFields(std::span<const std::string_view> lead, std::size_t fields, ParsedLine& parsed)
{
    const auto links = std::find_if(lead.begin(), lead.end(), IsLinkModelField);
    if (lead.size() == 2 && links == lead.end())
        throw FieldCountError(fields);
    for (auto field = lead.begin(); field != lead.end(); ++field) {
        // Compares positions, not texts: of two link models only the first is taken, and the
        // second then fails as a detector.
        if (field == links) {
            parsed.Row.Links = ParseLinksField(*field);
        } else if (IsDetectorName(*field)) {
            parsed.Row.Detector = std::string(*field);
        } else {
            throw std::invalid_argument("not a detector: " + QuotedExcerpt(*field));
        }
    }
    // Stays false with fewer than two leading fields, where there is no order to speak of.
    parsed.LinksFirst = lead.size() == 2 && links == lead.begin();
}

ParsedLine LineOfFields(std::vector<std::string_view> f)
{
    const std::size_t fields = f.size();
    // A sweep that scores by border writes its columns last: no count of
    // fields with them is one without them.
    std::vector<std::string_view> borders;
    // Lines without border columns have 18 to 20 fields, lines with them 25 to 27, so the count
    // alone decides. A line of 27 loses its last 7 here and keeps 20, of which 2 lead; a line of
    // 21 is left whole and refused below.
    if (f.size() >= CommonColumns + BorderColumns && f.size() <= CommonColumns + 2 + BorderColumns) {
        borders.assign(f.end() - BorderColumns, f.end());
        f.resize(f.size() - BorderColumns);
    }
    if (f.size() < CommonColumns || f.size() > CommonColumns + 2)
        throw FieldCountError(fields);
    ParsedLine parsed;
    const std::size_t lead = f.size() - CommonColumns;
    ParseLeadingFields(std::span(f).first(lead), fields, parsed);
    // With the leading fields gone, f[0] is the target degree whatever came before it.
    f.erase(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(lead));
    SweepRow& r = parsed.Row;
    r.TargetDegree = Parse<double>(f[0]);
    r.Degree = Parse<double>(f[1]);
    r.Seed = Parse<std::uint64_t>(f[2]);
    r.Side = Parse<int>(f[3]);
    r.Nodes = Parse<int>(f[4]);
    ScoreCounts& c = r.Counts;
    // Pointers in column order, filling f[5] to f[13]; SweepCsvLine lists the same counts in the
    // same order.
    std::size_t* counts[] = {&c.Judged, &c.Flagged,     &c.Truth,  &c.TruthPlus, &c.Found,
                             &c.Accepted, &c.FalseAlarms, &c.Missed, &c.Interior};
    for (std::size_t k = 0; k < std::size(counts); ++k)
        *counts[k] = Parse<std::size_t>(f[5 + k]);
    r.Precision = ParseRatio(f[14]);
    r.Recall = ParseRatio(f[15]);
    r.F1 = ParseRatio(f[16]);
    r.Seconds = Parse<double>(f[17]);
    // Comes before the border columns, whose check relies on the false alarm count.
    CheckCounts(r);
    if (!borders.empty())
        r.Borders = ParseBorderFields(borders, r.Counts);
    return parsed;
}

}  // namespace

SweepRow ParseSweepCsvLine(std::string_view line) { return LineOfFields(Fields(line)).Row; }

SweepColumns ColumnsOf(const std::vector<SweepRow>& rows)
{
    // Without rows there is nothing to tell the optional columns from, so the table gets the
    // common header alone.
    if (rows.empty())
        return {};
    const SweepRow& first = rows.front();
    return {.Detector = !first.Detector.empty(), .Links = !first.Links.empty(), .Borders = first.Borders.has_value()};
}

std::string SweepCsvHeaderOf(const SweepColumns& columns)
{
    return std::string(columns.Detector ? "detector," : "") + (columns.Links ? "links," : "") + SweepCsvHeader +
           (columns.Borders ? SweepCsvBorderColumns : "");
}

std::optional<SweepColumns> ColumnsOfHeader(std::string_view header)
{
    // Tries all eight combinations against the text the writer would produce, so the headers read
    // are exactly those written.
    for (const bool detector : {false, true})
        for (const bool links : {false, true})
            for (const bool borders : {false, true})
                if (const SweepColumns columns{detector, links, borders}; header == SweepCsvHeaderOf(columns))
                    return columns;
    return std::nullopt;
}

void WriteSweepCsv(std::ostream& out, const std::vector<SweepRow>& rows)
{
    out << SweepCsvHeaderOf(ColumnsOf(rows)) << '\n';
    for (const SweepRow& row : rows)
        out << SweepCsvLine(row) << '\n';
}

namespace {

// A table saved by a spreadsheet or an editor on another system: a byte
// order mark, CR LF line ends and blank lines at the end are read past.
std::vector<std::string> TableLines(std::istream& in)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    // Done before the blank lines are dropped, so a file holding nothing but the mark counts as
    // empty.
    if (!lines.empty() && lines.front().starts_with(mark))
        lines.front().erase(0, mark.size());
    // Blank lines further up are kept, so that an index still gives the line's number in the file
    // and ReadSweepCsv can report them.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Tables of earlier versions began with the link model, then the detector.
constexpr std::string_view EarlierLeadingColumns = "links,detector,";

// The columns of a table's header, and whether it puts its link model first.
struct TableLayout {
    SweepColumns Columns;
    bool LinksFirst = false;
};

std::optional<TableLayout> LayoutOfHeader(const std::string& header)
{
    // "links,detector,target_degree,..." is looked up as "detector,links,target_degree,...", so
    // ColumnsOfHeader needs to know one order only; the flag remembers the swap for checking the
    // rows.
    const bool linksFirst = header.starts_with(EarlierLeadingColumns);
    const std::optional<SweepColumns> columns =
        ColumnsOfHeader(linksFirst ? "detector,links," + header.substr(EarlierLeadingColumns.size()) : header);
    if (!columns)
        return std::nullopt;
    return TableLayout{*columns, linksFirst};
}

// A row must have the columns of its header, in its order.
void CheckRowHasItsHeadersColumns(const ParsedLine& parsed, const TableLayout& layout)
{
    const SweepRow& row = parsed.Row;
    const SweepColumns& columns = layout.Columns;
    // Equality means disagreement: an empty detector under a detector column, or a filled one
    // without the column. The links test below works the same way.
    if (row.Detector.empty() == columns.Detector)
        throw std::invalid_argument(columns.Detector ? "no detector, where the header has the column"
                                                     : "a detector, where the header has no such column");
    if (row.Links.empty() == columns.Links)
        throw std::invalid_argument(columns.Links ? "no link model, where the header has the column"
                                                  : "a link model, where the header has no such column");
    if (row.Borders.has_value() != columns.Borders)
        throw std::invalid_argument(columns.Borders ? "no border columns, where the header has them"
                                                    : "border columns, where the header has none");
    // The order can only be true where both columns are present, and the checks above have already
    // matched those.
    if (parsed.LinksFirst != layout.LinksFirst)
        throw std::invalid_argument(layout.LinksFirst
                                        ? "the detector before the link model, where the header has it after"
                                        : "the link model before the detector, where the header has it after");
}

}  // namespace

std::vector<SweepRow> ReadSweepCsv(std::istream& in, const std::string& name)
{
    const std::vector<std::string> lines = TableLines(in);
    if (lines.empty())
        throw std::runtime_error(name + ": line 1: not the header of a sweep.csv: the file is empty");
    const std::optional<TableLayout> layout = LayoutOfHeader(lines.front());
    if (!layout)
        throw std::runtime_error(name + ": line 1: not the header of a sweep.csv: " + QuotedExcerpt(lines.front()));
    std::vector<SweepRow> rows;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        // Caught here because it would otherwise be reported as one field instead of 18.
        if (lines[k].empty())
            throw std::runtime_error(name + ": line " + number + ": an empty line among the rows");
        try {
            const ParsedLine parsed = LineOfFields(Fields(lines[k]));
            CheckRowHasItsHeadersColumns(parsed, *layout);
            rows.push_back(parsed.Row);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(name + ": line " + number + ": " + error.what());
        }
    }
    // A table with a header and no rows is valid and gives an empty vector.
    return rows;
}
