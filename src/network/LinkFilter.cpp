/*
 * Turns a filter's text into a column, a comparison and a threshold, and applies that comparison
 * to a number. The text is cut at its first operator character: the column lies before it, then
 * the run of operator characters, then the number. The threshold goes through the same parser that
 * reads a cell, so both accept the same spellings. Whatever does not fit is thrown as a
 * LinkFilterError that quotes the text.
 */
#include "network/LinkFilter.h"

#include "network/LinkFileHeader.h"

#include "model/QuotedExcerpt.h"

#include <charconv>
#include <cmath>

namespace {

constexpr const char* FilterForm = "a filter is a column, one of <, <=, >, >=, == and a number, such as prr>=0.9";

std::string_view Trimmed(std::string_view text) { return WithoutBlanks(text); }

// The ! begins no valid comparison, but counting it here makes prr!=0.9 fail over "!=" instead of
// being read as a column prr! followed by =.
bool IsOperatorChar(char c) { return c == '<' || c == '>' || c == '=' || c == '!'; }

[[noreturn]] void Refuse(std::string_view text, const std::string& fault)
{
    throw LinkFilterError(QuotedExcerpt(text) + ": " + fault);
}

// The comparison at the start of `rest`, which it leaves after it.
LinkFilter::Comparison ComparisonAt(std::string_view text, std::string_view& rest)
{
    std::size_t length = 0;
    // Takes the whole run, so <= is not read as < and a run such as => is refused as a unit.
    while (length < rest.size() && IsOperatorChar(rest[length]))
        ++length;
    const std::string_view op = rest.substr(0, length);
    rest.remove_prefix(length);
    using C = LinkFilter::Comparison;
    if (op == "<")
        return C::Less;
    if (op == "<=")
        return C::LessOrEqual;
    if (op == ">")
        return C::Greater;
    if (op == ">=")
        return C::GreaterOrEqual;
    if (op == "==")
        return C::Equal;
    if (op == "=")
        Refuse(text, "equality is ==, not =");
    Refuse(text, "\"" + std::string(op) + "\" is no comparison: " + FilterForm);
}

}  // namespace

bool LinkFilter::Keeps(double value) const
{
    switch (Test) {
    case Comparison::Less:
        return value < Threshold;
    case Comparison::LessOrEqual:
        return value <= Threshold;
    case Comparison::Greater:
        return value > Threshold;
    case Comparison::GreaterOrEqual:
        return value >= Threshold;
    case Comparison::Equal:
        return value == Threshold;
    }
    return false;
}

// from_chars stops at the first character it cannot use, so 0.9x is caught by the end check. On
// false, value may still have been written (by nan), so it is to be used only on true.
bool ParseFilterValue(std::string_view text, double& value)
{
    const std::string_view number = Trimmed(text);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range is refused too: a cell of 1e999 is no measurement.
    return !number.empty() && error == std::errc() && end == number.data() + number.size() && !std::isnan(value);
}

LinkFilter ParseLinkFilter(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && !IsOperatorChar(text[at]))
        ++at;
    if (at == text.size())
        Refuse(text, "no comparison: " + std::string(FilterForm));
    LinkFilter filter;
    filter.Text = std::string(text);
    filter.Column = std::string(Trimmed(text.substr(0, at)));
    if (filter.Column.empty())
        Refuse(text, "no column before the comparison: " + std::string(FilterForm));
    if (filter.Column.find(',') != std::string::npos)
        Refuse(text, "one column only: a column name holds no comma");
    std::string_view rest = text.substr(at);
    filter.Test = ComparisonAt(text, rest);
    // Without this, 0.5<prr<0.9 would be refused over its number, prr<0.9, rather than told that
    // one comparison is the limit.
    for (const char c : rest)
        if (IsOperatorChar(c))
            Refuse(text, "one comparison only: " + std::string(FilterForm));
    const std::string_view number = Trimmed(rest);
    if (number.empty())
        Refuse(text, "no number after the comparison: " + std::string(FilterForm));
    if (!ParseFilterValue(number, filter.Threshold))
        Refuse(text, QuotedExcerpt(number) + " is not a number");
    return filter;
}
