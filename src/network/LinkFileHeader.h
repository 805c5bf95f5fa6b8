#pragma once

#include "network/LinkFilter.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Where a link file's header puts what the reader takes from each line.
struct LinkColumns {
    std::size_t Count = 2;  // the header's columns: every line holds as many
    std::size_t Source = 0;
    std::size_t Target = 1;
    std::optional<std::size_t> Filtered;  // the filter's column, when there is a filter
};

// A first line that is not a link file's header; the message tells what to
// write instead.
class LinkHeaderError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The columns of a header line (its line end removed): comma separated
// names, blanks around each ignored, among them source and target in any
// order and, with a filter, the filter's column; the other columns are
// ignored. Throws LinkHeaderError for a line of ids, quoted names, a name
// missing or given twice.
LinkColumns ReadLinkHeader(std::string_view line, const std::optional<LinkFilter>& filter);

// Text with blanks (spaces, tabs) removed from both ends.
std::string_view WithoutBlanks(std::string_view text);

// Text in double quotes with them removed, or nothing when it is not so quoted.
std::optional<std::string_view> InsideQuotes(std::string_view text);

// Whether the text is a bare decimal integer, as a node id is written.
bool IsWholeNumber(std::string_view text);
