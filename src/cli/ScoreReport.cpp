/*
 * Reports a scored run in two forms, a JSON object and a single line of text, both drawn from the
 * same Score. A proportion without a value, or an F1 that cannot be formed, is told as null in the
 * JSON and as "none" in the line, so that it is not mistaken for a score of 0.
 */
#include "cli/ScoreReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

nlohmann::ordered_json Nullable(const std::optional<double>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// A two-element array, low end first, or null when the proportion has no interval.
nlohmann::ordered_json IntervalJson(const Proportion& proportion)
{
    const std::optional<ConfidenceInterval> interval = proportion.Interval();
    if (!interval)
        return nullptr;
    return nlohmann::ordered_json::array({interval->Low, interval->High});
}

// The ids of each outcome, gathered in one pass and handed to the JSON as
// whole arrays: an element at a time costs more than the judgement's own
// report when every node is judged.
nlohmann::ordered_json OutcomeIds(std::span<const JudgedNode> judged)
{
    // This order is the order of the keys in the report. Each outcome that OutcomeOf can return
    // must be listed, since its position here is the index into ids.
    constexpr std::array<Outcome, 5> outcomes{Outcome::Found, Outcome::Accepted, Outcome::FalseAlarm, Outcome::Missed,
                                              Outcome::Interior};
    std::array<std::vector<int>, outcomes.size()> ids;
    for (const JudgedNode& node : judged) {
        const Outcome outcome = OutcomeOf(node);
        // find gives the position of the outcome, so a node judged Missed, fourth in the list,
        // goes to ids[3]. An outcome not listed would give 5, past the end of the array.
        const auto at = static_cast<std::size_t>(std::find(outcomes.begin(), outcomes.end(), outcome) - outcomes.begin());
        ids[at].push_back(node.Id);
    }
    // Spaces in an outcome's name become underscores, so that the name serves as a key.
    const auto key = [](Outcome outcome) {
        std::string text(OutcomeName(outcome));
        std::replace(text.begin(), text.end(), ' ', '_');
        return text;
    };
    // Every key before any array: an object that grows copies the values it holds.
    nlohmann::ordered_json json;
    for (const Outcome outcome : outcomes)
        json[key(outcome)] = nullptr;
    // The keys exist already, so this pass only replaces the nulls and moves each list in; an
    // outcome with no nodes gets an empty array.
    for (std::size_t k = 0; k < outcomes.size(); ++k)
        json[key(outcomes[k])] = std::move(ids[k]);
    return json;
}

// Three decimals: 0.98765 becomes "0.988". snprintf stays within the 32 characters whatever the
// value.
std::string Fixed(double value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    return text.data();
}

// With 9 hits of 10 the text begins "recall 0.900 (9/10, 95% " and goes on with the interval;
// without a value it is "recall none (0/0)".
std::string ProportionText(const char* name, const Proportion& proportion)
{
    const std::string counts = " (" + std::to_string(proportion.Hits) + "/" + std::to_string(proportion.Of);
    const std::optional<double> value = proportion.Value();
    if (!value)
        return std::string(name) + " none" + counts + ")";
    // Read without a check, so a proportion that has a value must have an interval too.
    const ConfidenceInterval interval = *proportion.Interval();
    return std::string(name) + " " + Fixed(*value) + counts + ", 95% " + Fixed(interval.Low) + "-" + Fixed(interval.High) +
           ")";
}

}  // namespace

nlohmann::ordered_json ScoreJson(const Score& score, std::span<const JudgedNode> judged, const ScoreBasis& basis)
{
    const ScoreCounts& c = score.Counts;
    nlohmann::ordered_json json;
    json["alpha_radius"] = basis.AlphaRadius;
    // An empty TruthFile decides both keys: the one-hop rule with a null file, or the border band
    // with the file's name.
    json["truth_plus"] = basis.TruthFile.empty() ? "one hop" : "border band";
    json["truth_file"] = basis.TruthFile.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(basis.TruthFile);
    json["judged"] = c.Judged;
    json["flagged"] = c.Flagged;
    json["alpha_boundary"] = c.Truth;
    json["truth_plus_nodes"] = c.TruthPlus;
    json["found"] = c.Found;
    json["accepted"] = c.Accepted;
    json["false_alarms"] = c.FalseAlarms;
    json["missed"] = c.Missed;
    json["interior"] = c.Interior;
    json["recall"] = Nullable(score.Recall().Value());
    json["recall_interval"] = IntervalJson(score.Recall());
    json["precision"] = Nullable(score.Precision().Value());
    json["precision_interval"] = IntervalJson(score.Precision());
    json["f1"] = Nullable(score.F1());
    json["outcomes"] = OutcomeIds(judged);
    return json;
}

std::string ScoreLine(const Score& score)
{
    const ScoreCounts& c = score.Counts;
    const std::optional<double> f1 = score.F1();
    return "Score: " + ProportionText("recall", score.Recall()) + ", " + ProportionText("precision", score.Precision()) +
           ", F1 " + (f1 ? Fixed(*f1) : std::string("none")) + "; judged " + std::to_string(c.Judged) + ", flagged " +
           std::to_string(c.Flagged) + ", alpha-boundary " + std::to_string(c.Truth) + ", found " +
           std::to_string(c.Found) + ", accepted " + std::to_string(c.Accepted) + ", false alarms " +
           std::to_string(c.FalseAlarms) + ", missed " + std::to_string(c.Missed) + ", interior " +
           std::to_string(c.Interior);
}
