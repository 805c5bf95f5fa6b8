/*
 * Renders a border score in two forms: JSON values for the machine report and an aligned text
 * table for people. Both walk score.Borders in its own order and read the same verdicts, so a
 * border the truth does not see is handled in each: a null recall in the JSON, the word unseen in
 * the table. The table takes two passes, the first measuring the widest id and counts, the second
 * padding the cells to those widths.
 */
#include "cli/BorderReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Three decimals make a proportion from 0 to 1 five characters long, as in 0.750, which
// RecallWidth counts on.
std::string Fixed(double value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    return text.data();
}

// "0.750 (0.598-0.858)", or "unseen" for a border the truth does not see.
std::string RecallText(const BorderVerdict& verdict)
{
    if (!verdict.Seen())
        return "unseen";
    // Value and Interval are dereferenced unchecked below, so the Seen test must come first.
    const Proportion recall = verdict.Recall();
    const ConfidenceInterval interval = *recall.Interval();
    return Fixed(*recall.Value()) + " (" + Fixed(interval.Low) + "-" + Fixed(interval.High) + ")";
}

const char* FoundText(const BorderVerdict& verdict)
{
    if (!verdict.Seen())
        return "unseen";
    return verdict.IsFound() ? "yes" : "no";
}

// Text already as wide as the column comes back whole, never cut, which also keeps the unsigned
// subtraction from wrapping. At width 5 with right set, 12 becomes three spaces and 12.
std::string Padded(std::string text, std::size_t width, bool right)
{
    if (text.size() >= width)
        return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// The table's columns are as wide as their widest entry, so that a field of
// a thousand obstacles lines up as one of three does.
struct Widths {
    // The starting widths are the lengths of the headings id, |T| and found, so a table of short
    // numbers or of no borders still fits them.
    std::size_t Id = 2;
    std::size_t Truth = 3;
    std::size_t Found = 5;
};

Widths WidthsOf(const BorderScore& score)
{
    Widths widths;
    for (const BorderVerdict& verdict : score.Borders) {
        widths.Id = std::max(widths.Id, std::to_string(verdict.Border.Id).size());
        widths.Truth = std::max(widths.Truth, std::to_string(verdict.Truth).size());
        widths.Found = std::max(widths.Found, std::to_string(verdict.Found).size());
    }
    return widths;
}

// Kinds are at most "polygon" long; a recall with its interval is 19 characters.
constexpr std::size_t KindWidth = 7;
constexpr std::size_t RecallWidth = 19;
// The heading found? and the word unseen both take six characters.
constexpr std::size_t FoundWidth = 6;

void WriteRow(std::ostream& out, const Widths& widths, const std::array<std::string, 7>& cells)
{
    // Numbers are set to the right so that their digits line up. The last cell is not padded, so
    // the padding leaves no spaces at the end of a line.
    const std::string line = "  " + Padded(cells[0], widths.Id, true) + "  " + Padded(cells[1], KindWidth, false) + "  " +
                             Padded(cells[2], widths.Truth, true) + "  " + Padded(cells[3], widths.Found, true) + "  " +
                             Padded(cells[4], RecallWidth, false) + "  " + Padded(cells[5], FoundWidth, false) + "  " +
                             cells[6];
    out << line << '\n';
}

}  // namespace

nlohmann::ordered_json BordersJson(const BorderScore& score)
{
    // Made an array at once, so that a score without borders gives [] and not null.
    nlohmann::ordered_json borders = nlohmann::ordered_json::array();
    for (const BorderVerdict& verdict : score.Borders) {
        const Proportion recall = verdict.Recall();
        const auto interval = recall.Interval();
        nlohmann::ordered_json border;
        border["id"] = verdict.Border.Id;
        border["kind"] = BorderKindName(verdict.Border.Kind);
        border["truth"] = verdict.Truth;
        border["found"] = verdict.Found;
        // Both arms are made JSON values because a conditional needs one common type.
        border["recall"] = recall.Value() ? nlohmann::ordered_json(*recall.Value()) : nlohmann::ordered_json(nullptr);
        border["recall_interval"] = interval ? nlohmann::ordered_json::array({interval->Low, interval->High})
                                             : nlohmann::ordered_json(nullptr);
        border["is_found"] = verdict.IsFound();
        border["enclosed"] = verdict.Enclosed;
        borders.push_back(std::move(border));
    }
    return borders;
}

nlohmann::ordered_json FalseBoundariesJson(const FalseBoundaries& false_)
{
    nlohmann::ordered_json json;
    json["groups"] = false_.Groups;
    json["nodes"] = false_.Nodes;
    return json;
}

void WriteBorderTable(std::ostream& out, const BorderScore& score)
{
    const Widths widths = WidthsOf(score);
    out << "Borders (" << score.Borders.size() << "):\n";
    WriteRow(out, widths, {"id", "kind", "|T|", "found", "recall (95%)", "found?", "enclosed"});
    for (const BorderVerdict& verdict : score.Borders)
        WriteRow(out, widths,
                 {std::to_string(verdict.Border.Id), std::string(BorderKindName(verdict.Border.Kind)),
                  std::to_string(verdict.Truth), std::to_string(verdict.Found), RecallText(verdict), FoundText(verdict),
                  verdict.Enclosed ? "yes" : "no"});
    out << "False boundaries: " << score.False.Groups << (score.False.Groups == 1 ? " group, " : " groups, ")
        << score.False.Nodes << (score.False.Nodes == 1 ? " node" : " nodes") << '\n';
}
