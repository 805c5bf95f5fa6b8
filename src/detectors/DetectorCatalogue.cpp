/*
 * Turns a detector's name and optional parameter into a checked choice, and a choice into a
 * detector object. ParseDetectorChoice looks the name up in the catalogue, falls back on the
 * entry's default and lets ThresholdOf, RootsOf or ModelOf check the parameter; each reports a bad
 * one as DetectorChoiceError. MakeBaselineDetector then builds from the parsed values. The names
 * are matched in both functions, so a new catalogue entry also needs its branch in
 * MakeBaselineDetector.
 */
#include "detectors/DetectorCatalogue.h"

#include "detectors/DegreeDetector.h"
#include "detectors/HopExtremesDetector.h"
#include "detectors/HopProfileDetector.h"
#include "detectors/HopProfileModel.h"
#include "detectors/TwoHopDetector.h"

#include <algorithm>
#include <charconv>
#include <cmath>

const std::vector<DetectorEntry>& DetectorCatalogue()
{
    // Built once, on the first call, and never changed, so references and views into its entries
    // stay valid afterwards.
    static const std::vector<DetectorEntry> catalogue{
        {std::string(RunDetectorName), "", "",
         "the window's Run: cycle sets of the two-hop neighbourhood, a boundary node when fewer than four or when "
         "their walk does not close a ring",
         false, false},
        {"degree", "τ", ParameterText(DegreeDetector::DefaultThreshold),
         "flagged when its degree is below τ times the network's average degree; score degree / average", true, false},
        {"two-hop", "τ", ParameterText(TwoHopDetector::DefaultThreshold),
         "flagged when the number of other nodes within two hops is below τ times the network's mean of it; score "
         "count / mean",
         true, false},
        {"hop-extremes", "K", std::to_string(HopExtremesDetector::DefaultRoots),
         "K roots a component, the lowest id then each farthest in hops from those chosen; flagged when for some "
         "root no neighbour is farther from it, or without neighbours",
         false, false},
        {std::string(HopProfileDetector::CatalogueName), "MODEL", "",
         "a fitted logistic model of its hop-count neighbourhood to four hops, from the links alone (MODEL a model "
         "file, the shipped model by default); flagged when its score 2 / (1 + e^(z - cut)) is below 1",
         true, false},
    };
    return catalogue;
}

std::string ParameterText(double value)
{
    char text[32];
    // Without a format argument to_chars writes the shortest digits that read back as the same
    // double, at most 24 characters. It adds no terminating zero, so the string is built from the
    // end pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

namespace {

std::string NamesText()
{
    std::string names;
    // Gives "cycles, degree[:τ], two-hop[:τ]" and so on; the brackets show that the parameter may
    // be left out.
    for (const DetectorEntry& entry : DetectorCatalogue())
        names += (names.empty() ? "" : ", ") + entry.Name + (entry.Parameter.empty() ? "" : "[:" + entry.Parameter + "]");
    return names;
}

double ThresholdOf(std::string_view name, std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // "0.8x". It also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        throw DetectorChoiceError(std::string(name) + ": the threshold τ must be a positive number, not \"" +
                                  std::string(text) + "\"");
    return value;
}

int RootsOf(std::string_view name, std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "4.5" stops at the point and is refused, and a number too large for int comes back as an
    // error. 1 and 1000 are both accepted.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > MostHopExtremeRoots)
        throw DetectorChoiceError(std::string(name) + ": the number of roots K must be a whole number from 1 to " +
                                  std::to_string(MostHopExtremeRoots) + ", not \"" + std::string(text) + "\"");
    return value;
}

// The shipped model, shared without being owned: it lives as long as the program.
std::shared_ptr<const HopProfileModel> ShippedModel()
{
    // The empty first pointer means no copy ever deletes the model, yet the result still tests
    // true, which MakeBaselineDetector relies on to tell that a model is present.
    return std::shared_ptr<const HopProfileModel>(std::shared_ptr<const HopProfileModel>(), &ShippedHopProfileModel());
}

std::shared_ptr<const HopProfileModel> ModelOf(std::string_view name, std::string_view path)
{
    if (path.empty())
        throw DetectorChoiceError(std::string(name) + ": MODEL must be the path of a hop-profile model file, not \"\"");
    try {
        return std::make_shared<const HopProfileModel>(LoadHopProfileModel(std::filesystem::path(path)));
    } catch (const HopProfileModelError& error) {
        // Rethrown so that callers of the parser meet one exception type, with the system error
        // number carried along.
        throw DetectorChoiceError(std::string(name) + ": " + error.what(), error.SystemError());
    }
}

}  // namespace

std::string DetectorChoice::CurveName() const { return Name == HopProfileDetector::CatalogueName ? Text : Name; }

DetectorChoice ParseDetectorChoice(std::string_view text)
{
    // Only the first colon splits, so a model path may hold colons itself. Without a colon, substr
    // takes the whole text as the name.
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const auto& catalogue = DetectorCatalogue();
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const DetectorEntry& e) { return e.Name == name; });
    if (entry == catalogue.end())
        throw DetectorChoiceError("no detector is named \"" + std::string(name) + "\"; the detectors are " + NamesText());
    // Tells "degree", which takes the default, from "degree:", whose empty parameter is passed on
    // and refused.
    const bool given = colon != std::string_view::npos;
    if (given && entry->Parameter.empty())
        throw DetectorChoiceError(entry->Name + " takes no parameter, not \"" + std::string(text.substr(colon + 1)) + "\"");
    // The default takes the same path through the checks as a given parameter.
    const std::string_view parameter = given ? text.substr(colon + 1) : std::string_view(entry->Default);
    DetectorChoice choice;
    choice.Name = entry->Name;
    if (entry->Name == "hop-extremes") {
        choice.Roots = RootsOf(name, parameter);
        choice.Text = choice.Name + ":" + std::to_string(choice.Roots);
    } else if (entry->Name == HopProfileDetector::CatalogueName) {
        choice.Model = given ? ModelOf(name, parameter) : ShippedModel();
        choice.Text = given ? choice.Name + ":" + std::string(parameter) : choice.Name;
    } else if (!entry->Parameter.empty()) {
        // Any entry with a parameter and no branch of its own above is read as a threshold.
        choice.Threshold = ThresholdOf(name, parameter);
        // Written from the parsed number, not the given text, so "degree:0.80" and "degree:0.8"
        // get the same Text.
        choice.Text = choice.Name + ":" + ParameterText(choice.Threshold);
    } else {
        choice.Text = choice.Name;
    }
    return choice;
}

// Threshold and Roots are passed on as they stand; their ranges are checked only in parsing, so
// whoever fills in a choice by hand must keep to them.
std::unique_ptr<Detector> MakeBaselineDetector(const DetectorChoice& choice)
{
    if (choice.Name == "degree")
        return std::make_unique<DegreeDetector>(choice.Threshold);
    if (choice.Name == "two-hop")
        return std::make_unique<TwoHopDetector>(choice.Threshold);
    if (choice.Name == "hop-extremes")
        return std::make_unique<HopExtremesDetector>(choice.Roots);
    if (choice.Name == HopProfileDetector::CatalogueName) {
        // A choice made by hand, not parsed, reads its model from its Text.
        const DetectorChoice parsed = choice.Model ? choice : ParseDetectorChoice(choice.Text);
        // Leaves the path alone: "hop-profile:PATH" passes PATH, while plain "hop-profile" lacks
        // the colon and passes an empty string for the shipped model.
        const std::string prefix = choice.Name + ":";
        return std::make_unique<HopProfileDetector>(
            parsed.Model, parsed.Text.starts_with(prefix) ? parsed.Text.substr(prefix.size()) : std::string());
    }
    // Reached by the Run and by any name, set by hand, that matches no branch above.
    throw std::invalid_argument("\"" + choice.Text + "\" is not a baseline detector: the study library judges it");
}
