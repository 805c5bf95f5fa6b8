/*
 * Finds which columns of a link file hold the two ids and the filter's value. The line is split
 * into views without copying, each wanted name is looked up, and positions are returned. When
 * source or target is missing, the line is looked at again for likely mistakes, ids or quoted
 * names, so that the error can say what to write; otherwise a general message is thrown.
 */
#include "network/LinkFileHeader.h"

#include "model/QuotedExcerpt.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char* HeaderExample = "a header naming the columns source and target, such as \"source,target\"";

// A header's names as given, blanks removed.
std::vector<std::string_view> Cells(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // An empty cell is kept, so "source,target," has three columns.
        cells.push_back(WithoutBlanks(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            return cells;
        start = comma + 1;
    }
}

std::vector<std::string_view> Unquoted(const std::vector<std::string_view>& cells, bool& quoted)
{
    std::vector<std::string_view> bare;
    for (const std::string_view cell : cells) {
        const std::optional<std::string_view> inside = InsideQuotes(cell);
        // Set by the first quoted cell and not cleared here, so the caller passes it in as false.
        quoted = quoted || inside.has_value();
        bare.push_back(WithoutBlanks(inside.value_or(cell)));
    }
    return bare;
}

std::string Joined(const std::vector<std::string_view>& cells, const char* separator)
{
    std::string text;
    for (std::size_t k = 0; k < cells.size(); ++k)
        text += (k == 0 ? "" : separator) + std::string(cells[k]);
    return text;
}

// The names of the header, for a message: a few, each quoted as bad text is.
std::string Named(const std::vector<std::string_view>& cells)
{
    // Ten columns are told as eight names "and 2 more".
    constexpr std::size_t shown = 8;
    std::string text;
    for (std::size_t k = 0; k < cells.size() && k < shown; ++k)
        text += (k == 0 ? "" : ", ") + QuotedExcerpt(cells[k]);
    if (cells.size() > shown)
        text += " and " + std::to_string(cells.size() - shown) + " more";
    return text;
}

bool AllPrintable(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

// Throws what a first line of ids or of quoted names should be instead.
void RefuseIdsOrQuotes(std::string_view line, const std::vector<std::string_view>& cells)
{
    bool quoted = false;
    const std::vector<std::string_view> bare = Unquoted(cells, quoted);
    // Tested before the quotes alone, since a pair such as "3","5" needs a header as well as bare
    // ids.
    if (bare.size() == 2 && IsWholeNumber(bare[0]) && IsWholeNumber(bare[1]))
        throw LinkHeaderError("the first line must be " + std::string(HeaderExample) + "; this one is two ids: add the header" +
                              (quoted ? ", and write the ids bare: " + Joined(bare, ",") + " not " + Joined(cells, ",") : ""));
    // Neither mistake was made: the caller goes on to throw its general message.
    if (!quoted)
        return;
    const std::string plain = Joined(bare, ",");
    // The names are echoed only from a short, printable line, because Joined puts them into the
    // message without escaping.
    if (AllPrintable(line) && line.size() <= 80)
        throw LinkHeaderError("the header's names must be bare, without quotes: write " + plain + " not " + Joined(cells, ","));
    throw LinkHeaderError("the header's names must be bare, without quotes, such as source,target");
}

// The match is exact, case included. A second match is refused, as either column could be meant;
// positions count from 0, but the message counts from 1.
std::optional<std::size_t> ColumnNamed(const std::vector<std::string_view>& cells, std::string_view name)
{
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k] != name)
            continue;
        if (found)
            throw LinkHeaderError("the header names the column " + QuotedExcerpt(name) + " twice, as columns " +
                                  std::to_string(*found + 1) + " and " + std::to_string(k + 1));
        found = k;
    }
    return found;
}

}  // namespace

std::string_view WithoutBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> InsideQuotes(std::string_view text)
{
    // A lone quote mark is both the first and the last character; the size test keeps the length
    // below from wrapping under zero.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::nullopt;
    return text.substr(1, text.size() - 2);
}

bool IsWholeNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: 12a stops at the a and fails. A minus sign is accepted, a
    // plus sign or a leading blank is not, and a number too large for long long fails.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

LinkColumns ReadLinkHeader(std::string_view line, const std::optional<LinkFilter>& filter)
{
    const std::vector<std::string_view> cells = Cells(line);
    // Both lookups run before the test for a missing name, so a name given twice is reported
    // first.
    const std::optional<std::size_t> source = ColumnNamed(cells, "source");
    const std::optional<std::size_t> target = ColumnNamed(cells, "target");
    if (!source || !target) {
        RefuseIdsOrQuotes(line, cells);
        throw LinkHeaderError("the header must name the columns source and target, not " +
                              QuotedExcerpt(line));
    }
    // Only positions are kept, so the line may be released once this returns.
    LinkColumns columns;
    columns.Count = cells.size();
    columns.Source = *source;
    columns.Target = *target;
    if (filter) {
        // The filter may name source or target as well; both positions are then the same.
        columns.Filtered = ColumnNamed(cells, filter->Column);
        if (!columns.Filtered)
            throw LinkHeaderError("the filter's column " + QuotedExcerpt(filter->Column) +
                                  " is not in the header, whose columns are " + Named(cells));
    }
    return columns;
}
