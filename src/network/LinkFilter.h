#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A filter that is not one column, one comparison and one number; the
// message tells what is wrong and what to write.
class LinkFilterError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Which measured links to keep: those whose value in the named column of a
// link file passes the comparison, such as "prr>=0.9" or "rssi > -80".
struct LinkFilter {
    enum class Comparison { Less, LessOrEqual, Greater, GreaterOrEqual, Equal };

    std::string Column;
    Comparison Test = Comparison::GreaterOrEqual;
    double Threshold = 0.0;
    std::string Text;  // as written, for messages

    bool Keeps(double value) const;
};

// Reads COLUMN OP NUMBER, blanks allowed around each part: OP is one of
// <, <=, >, >=, ==, and NUMBER a decimal as std::from_chars reads it (an
// exponent, inf, no NaN). Throws LinkFilterError for anything else.
LinkFilter ParseLinkFilter(std::string_view text);

// A cell of a link file as the filter reads it: a decimal as the threshold
// is read, blanks around it allowed; false for anything else, NaN too.
bool ParseFilterValue(std::string_view text, double& value);
