/*
 * Builds the closing text of a sweep from its rows alone. SweepClosingLines summarises the rows,
 * picks at most three degrees to show, files the summaries by detector and degree, and prints one
 * line a detector under a heading. A last line on judged nodes follows when some network was not
 * judged whole. The table holds pointers into the summary vector, so that vector must stay alive
 * and unchanged until the lines are built.
 */
#include "sweep/SweepClosing.h"

#include "sweep/SweepSummary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

std::string Number(double value, const char* format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The lowest, the middle and the highest of the degrees swept, each once.
std::vector<double> ShownDegrees(const std::vector<DegreeSummary>& summary)
{
    // Several detectors can share a degree: the set keeps it once and sorts the degrees, which the
    // picks below need.
    std::set<double> all;
    for (const DegreeSummary& degree : summary)
        all.insert(degree.TargetDegree);
    const std::vector<double> sorted(all.begin(), all.end());
    // Needs at least one degree. Of 6, 12, 18 and 24 the middle is index 2, so 18; of 6 and 30 it
    // is 30, which the next step drops as a repeat.
    std::vector<double> shown{sorted.front(), sorted[sorted.size() / 2], sorted.back()};
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

std::string DegreesLine(const std::vector<double>& degrees, std::size_t seeds)
{
    std::string line = "F1 at degree ";
    for (std::size_t k = 0; k < degrees.size(); ++k)
        line += (k == 0 ? "" : " / ") + Number(degrees[k], "%g");
    return line + " (mean over " + std::to_string(seeds) + (seeds == 1 ? " seed):" : " seeds):");
}

std::string DetectorLine(const std::string& detector, const std::vector<double>& degrees,
                         const std::map<double, const DegreeSummary*>& byDegree, std::size_t width)
{
    // The width must be at least the name's length, or the unsigned subtraction wraps; the caller
    // passes the longest name's.
    std::string line = "  " + detector + std::string(width - detector.size() + 2, ' ');
    for (std::size_t k = 0; k < degrees.size(); ++k) {
        const auto found = byDegree.find(degrees[k]);
        // A detector may lack a summary at this degree, or its F1 a mean. Both print "none " with
        // a trailing space, as wide as "0.207", so the columns stay aligned.
        const bool known = found != byDegree.end() && found->second->F1.Mean;
        line += (k == 0 ? "" : " / ") + (known ? Number(*found->second->F1.Mean, "%.3f") : std::string("none "));
    }
    return line;
}

// Nodes judged and nodes a network held, over every row: the most judged
// and the fewest and most nodes.
std::string JudgedLine(const std::vector<SweepRow>& rows)
{
    std::size_t judged = 0;
    int fewest = rows.front().Nodes;
    int most = rows.front().Nodes;
    bool every = true;
    for (const SweepRow& row : rows) {
        judged = std::max(judged, row.Counts.Judged);
        fewest = std::min(fewest, row.Nodes);
        most = std::max(most, row.Nodes);
        // One network not judged whole is enough for the line to be written; otherwise the empty
        // text tells the caller to leave it out.
        every = every && row.Counts.Judged == static_cast<std::size_t>(row.Nodes);
    }
    if (every)
        return {};
    const std::string nodes = fewest == most ? std::to_string(most) : std::to_string(fewest) + " to " + std::to_string(most);
    return "judged " + std::to_string(judged) + " of " + nodes + " nodes per network (--centres all judges every node)";
}

}  // namespace

std::vector<std::string> SweepClosingLines(const std::vector<SweepRow>& rows)
{
    // Must come first: ShownDegrees and JudgedLine both take the front of a list that would be
    // empty.
    if (rows.empty())
        return {};
    const std::vector<DegreeSummary> summary = SummariseSweep(rows);
    const std::vector<double> degrees = ShownDegrees(summary);
    // The detectors in the rows' order; a sweep naming none judged with the Run.
    std::vector<std::string> detectors;
    std::map<std::string, std::map<double, const DegreeSummary*>> table;
    std::size_t seeds = 0;
    for (const DegreeSummary& degree : summary) {
        const std::string name = degree.Detector.empty() ? "cycles" : degree.Detector;
        // Asked before the assignment below, which creates the detector's entry; after it no name
        // would count as new.
        if (!table.contains(name))
            detectors.push_back(name);
        table[name][degree.TargetDegree] = &degree;
        seeds = std::max(seeds, degree.Networks);
    }
    std::size_t width = 0;
    for (const std::string& name : detectors)
        width = std::max(width, name.size());
    std::vector<std::string> lines{DegreesLine(degrees, seeds)};
    for (const std::string& name : detectors)
        lines.push_back(DetectorLine(name, degrees, table[name], width));
    if (std::string judged = JudgedLine(rows); !judged.empty())
        lines.push_back(std::move(judged));
    return lines;
}
