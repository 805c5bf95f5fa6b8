/*
 * Condenses a sweep's rows into summaries: rows are grouped by detector and target degree, each
 * score's present values are gathered, and their mean gets a band whose width comes from the t
 * quantile.
 */
#include "sweep/SweepSummary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

double StudentT95(std::size_t freedom)
{
    static constexpr std::array<double, 30> table{
        12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160, 2.145, 2.131,
        2.120,  2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    // Zero freedom would divide by zero below and give infinity; MeanOf asks only with two or more
    // values.
    if (freedom >= 1 && freedom <= table.size())
        return table[freedom - 1];
    // Beyond the table, the first two terms of the Cornish-Fisher expansion.
    constexpr double z = 1.959963984540054;
    // For 31 this gives about 2.036, just under the table's last entry, 2.042.
    return z + (z * z * z + z) / (4.0 * static_cast<double>(freedom));
}

MeanWithBand MeanOf(const std::vector<double>& values)
{
    MeanWithBand band;
    band.Count = values.size();
    if (values.empty())
        return band;
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    const double mean = sum / static_cast<double>(values.size());
    band.Mean = mean;
    if (values.size() < 2)
        return band;
    double squares = 0.0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    const double n = static_cast<double>(values.size());
    // Quantile times the mean's standard error: 1, 2, 3 give 4.303 · √(2 / 2 / 3) ≈ 2.48, so a
    // band from about -0.48 to 4.48. It is not clipped to a score's range.
    const double half = StudentT95(values.size() - 1) * std::sqrt(squares / (n - 1) / n);
    band.Low = mean - half;
    band.High = mean + half;
    return band;
}

namespace {

void AddIf(std::vector<double>& values, const std::optional<double>& value)
{
    if (value)
        values.push_back(*value);
}

}  // namespace

std::vector<DegreeSummary> SummariseSweep(const std::vector<SweepRow>& rows)
{
    std::vector<std::string> detectors;
    // Keyed by the detector's place in `detectors`, not its name, so the map's order keeps
    // first-named detectors first. Target degrees group only when exactly equal.
    std::map<std::pair<std::size_t, double>, std::vector<const SweepRow*>> byDegree;
    for (const SweepRow& row : rows) {
        auto named = std::find(detectors.begin(), detectors.end(), row.Detector);
        if (named == detectors.end())
            named = detectors.insert(detectors.end(), row.Detector);
        const auto order = static_cast<std::size_t>(named - detectors.begin());
        byDegree[{order, row.TargetDegree}].push_back(&row);
    }
    std::vector<DegreeSummary> summaries;
    for (const auto& [key, group] : byDegree) {
        std::vector<double> precision, recall, f1;
        double degrees = 0.0;
        for (const SweepRow* row : group) {
            degrees += row->Degree;
            // A missing score is skipped, not counted as 0, so a score's Count can be below
            // Networks.
            AddIf(precision, row->Precision);
            AddIf(recall, row->Recall);
            AddIf(f1, row->F1);
        }
        summaries.push_back({detectors[key.first], key.second, degrees / static_cast<double>(group.size()), group.size(),
                             MeanOf(precision), MeanOf(recall), MeanOf(f1)});
    }
    return summaries;
}
