/*
 * Reads the choices of how a run judges from their command-line text. Text that fits no choice
 * becomes a CLI::ValidationError under the option's name, while the validator returns its
 * complaint as a string. Numbers are read with from_chars and must use up the whole text.
 */
#include "cli/RunChoices.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

int ParseCentres(const std::string& text)
{
    // Only lower-case "all" is taken; it becomes the largest int, a count that no int number of
    // nodes exceeds.
    if (text == "all")
        return INT_MAX;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "-1" parses well and is refused by its sign, "12x" because reading stops at the x; 0 is
    // accepted.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        throw CLI::ValidationError("--centres", "the number of centres must be a count or \"all\", not " + text);
    return value;
}

DetectorChoice DetectorOption(const std::string& text, const std::string& option)
{
    try {
        return ParseDetectorChoice(text);
    } catch (const DetectorChoiceError& error) {
        throw CLI::ValidationError(option, error.what());
    }
}

MarkMode ParseMarkMode(const std::string& text)
{
    std::string lower = text;
    // std::tolower is undefined for negative values, which a plain char may hold, hence the
    // unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "accumulate")
        return MarkMode::Accumulate;
    if (lower == "per-centre")
        return MarkMode::PerCentre;
    throw CLI::ValidationError("--marks", "expected accumulate or per-centre, not " + text);
}

CLI::Option* AddMarksOption(CLI::App& command, MarkMode& marks, const std::string& description)
{
    // A parse of its own: CLI11's mapping would take the mode's number too, and name its own internals when refusing.
    return command
        .add_option_function<std::string>(
            "--marks", [&marks](const std::string& text) { marks = ParseMarkMode(text); }, description)
        ->type_name("accumulate|per-centre")
        ->default_str("accumulate");
}

const CLI::Validator& PositiveFiniteDistance()
{
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            return PositiveFinite(text) ? "" : "it must be a positive number of pixels, not " + text;
        },
        "POSITIVE");
    return validator;
}

std::optional<double> PositiveFinite(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "nan" and "inf" as numbers, so they are turned away by isfinite; "1e999"
    // fails earlier with a range error, and "0" on the last test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}
