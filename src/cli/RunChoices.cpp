#include "cli/RunChoices.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>

int ParseCentres(const std::string& text)
{
    if (text == "all")
        return INT_MAX;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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

const std::map<std::string, MarkMode>& MarkModeNames()
{
    static const std::map<std::string, MarkMode> names{{"accumulate", MarkMode::Accumulate},
                                                       {"per-centre", MarkMode::PerCentre}};
    return names;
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
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}
