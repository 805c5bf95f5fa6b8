/*
 * Number parsers and CLI11 validators for options whose text must be a number in its entirety.
 * Each conversion checks that it ended at the last character, so "12x" is refused rather than read
 * as 12. The validators answer with an empty string for a good value and with the complaint
 * otherwise.
 */
#include "cli/NumberChecks.h"

#include "cli/RunChoices.h"
#include "truth/AlphaBoundary.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <limits>

namespace {

bool ParseWhole(const std::string& text, long long& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+5" gives 5,
    // while a lone "+" leaves nothing to read and fails.
    if (first != last && *first == '+')
        ++first;  // as the other whole numbers of a command line may have it
    const auto [end, error] = std::from_chars(first, last, value);
    return first != last && error == std::errc() && end == last;
}

CLI::Validator WholeIn(long long least, long long most)
{
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            if (!ParseWhole(text, value))
                return "must be a whole number, not " + text;
            if (value < least)
                return "must be at least " + std::to_string(least) + ", not " + text;
            if (value > most)
                return "must be at most " + std::to_string(most) + ", not " + text;
            return "";
        },
        "");
}

}  // namespace

// The upper bound is the largest int, so a checked value can be stored in an int option without
// being cut.
CLI::Validator WholeAtLeast(long long least) { return WholeIn(least, std::numeric_limits<int>::max()); }

CLI::Validator WholeBetween(long long least, long long most) { return WholeIn(least, most); }

std::uint64_t ParseSeed(const std::string& option, const std::string& text)
{
    std::uint64_t value = 0;
    // No sign at all: from_chars of an unsigned number refuses "-1" rather than wrapping it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 2^64 itself, 18446744073709551616, comes back as an out-of-range error and is refused here
    // like text that is no number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw CLI::ValidationError(option, "must be a whole number from 0 to " +
                                               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " + text);
    return value;
}

const CLI::Validator& ExactAlphaRadius()
{
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            const std::optional<double> value = PositiveFinite(text);
            if (!value)
                return "it must be a positive number of pixels, not " + text;
            try {
                // Built only to let its constructor judge the radius; the object is dropped at
                // once, and a refusal's own words become the message.
                AlphaBoundary{*value};
            } catch (const std::invalid_argument& refusal) {
                return refusal.what();
            }
            return "";
        },
        "RADIUS");
    return validator;
}
