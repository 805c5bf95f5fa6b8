/*
 * Pools per-network counts into precision and recall for bands of target degrees. SummariseCurves
 * cuts the bands from the degrees of both row sets, then sums the curve rows by detector, band and
 * threshold and hands each curve's points to AreaUnderCurve. A detector without a curve gets one
 * pooled point per band instead. Counts are added up first and divided once, so ratios are never
 * averaged.
 */
#include "sweep/CurveSummary.h"

#include "sweep/SweepCsv.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

std::string DegreeBand::Label() const
{
    // A band's ends as the table writes its degrees, without the trailing zeros.
    const auto text = [](double degree) {
        std::string t = SweepDegreeText(degree);
        // The decimal point stops the erasing: 10.0000 becomes "10." and then "10", keeping its
        // own zero, and 7.5000 becomes "7.5".
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.')
            t.pop_back();
        return t;
    };
    return Low == High ? "degree " + text(Low) : "degrees " + text(Low) + "-" + text(High);
}

std::vector<DegreeBand> DegreeBands(std::vector<double> targetDegrees, std::size_t most)
{
    std::sort(targetDegrees.begin(), targetDegrees.end());
    // unique drops only neighbouring equals, so the sort has to come first.
    targetDegrees.erase(std::unique(targetDegrees.begin(), targetDegrees.end()), targetDegrees.end());
    // Never more bands than degrees, so each band holds at least one. With no degrees or no bands
    // asked for, the loop and its divisions by count are not reached.
    const std::size_t count = std::min(most, targetDegrees.size());
    std::vector<DegreeBand> bands;
    std::size_t next = 0;
    for (std::size_t b = 0; b < count; ++b) {
        // Seven degrees in three bands: 7 / 3 is 2 with 1 left over, so the sizes are 3, 2 and 2.
        const std::size_t size = targetDegrees.size() / count + (b < targetDegrees.size() % count ? 1 : 0);
        bands.push_back({targetDegrees[next], targetDegrees[next + size - 1]});
        next += size;
    }
    return bands;
}

namespace {

PooledPoint Pooled(const ScoreCounts& sum)
{
    const Score score{sum};
    return {score.Precision().Value(), score.Recall().Value()};
}

// Adds field by field, so a count added to ScoreCounts needs a line here too or it is lost from
// the pooled sum. Pooling 9 of 10 with 10 of 90 gives 19 of 100, not the mean of the two ratios.
void Add(ScoreCounts& sum, const ScoreCounts& c)
{
    sum.Judged += c.Judged;
    sum.Flagged += c.Flagged;
    sum.Truth += c.Truth;
    sum.TruthPlus += c.TruthPlus;
    sum.Found += c.Found;
    sum.Accepted += c.Accepted;
    sum.FalseAlarms += c.FalseAlarms;
    sum.Missed += c.Missed;
    sum.Interior += c.Interior;
}

// The linear search keeps the names in the order first met, which a sorted set would lose.
template <class Row>
std::vector<std::string> NamesInOrder(const std::vector<Row>& rows, std::string (*name)(const Row&))
{
    std::vector<std::string> names;
    for (const Row& row : rows)
        if (std::find(names.begin(), names.end(), name(row)) == names.end())
            names.push_back(name(row));
    return names;
}

std::string CurveName(const CurveRow& row) { return row.Detector; }
std::string RowName(const SweepRow& row) { return row.Detector; }
// Without a ':' find gives npos, and substr then returns the whole name.
std::string BaseName(const std::string& detector) { return detector.substr(0, detector.find(':')); }

// Repeats are left in, since DegreeBands removes them. Taking both row sets puts curves and points
// over the same bands.
std::vector<double> TargetsOf(const std::vector<CurveRow>& curve, const std::vector<SweepRow>& rows)
{
    std::vector<double> targets;
    for (const CurveRow& row : curve)
        targets.push_back(row.TargetDegree);
    for (const SweepRow& row : rows)
        targets.push_back(row.TargetDegree);
    return targets;
}

}  // namespace

CurveSummary SummariseCurves(const std::vector<CurveRow>& curve, const std::vector<SweepRow>& rows, std::size_t bands)
{
    CurveSummary summary;
    summary.Bands = DegreeBands(TargetsOf(curve, rows), bands);
    const std::vector<std::string> curved = NamesInOrder(curve, &CurveName);
    for (const std::string& detector : curved) {
        for (const DegreeBand& band : summary.Bands) {
            // Keyed by the exact threshold, so networks pool into one point only when their rows
            // carry the identical value. The map's order also makes the points ascend by
            // threshold.
            std::map<double, ScoreCounts> sums;
            for (const CurveRow& row : curve)
                if (row.Detector == detector && band.Holds(row.TargetDegree))
                    Add(sums[row.Threshold], row.Counts);
            // A band in which the detector has no rows still gets its curve, with no points and no
            // area.
            BandCurve bandCurve{detector, band, {}, std::nullopt};
            std::vector<std::pair<double, double>> points;
            for (const auto& [threshold, sum] : sums) {
                bandCurve.Points.push_back({threshold, Pooled(sum)});
                const PooledPoint& p = bandCurve.Points.back().Point;
                // A point lacking either ratio stays in the curve but takes no part in the area.
                if (p.Precision && p.Recall)
                    points.emplace_back(*p.Recall, *p.Precision);
            }
            bandCurve.Area = AreaUnderCurve(std::move(points));
            summary.Curves.push_back(std::move(bandCurve));
        }
    }
    for (const std::string& detector : NamesInOrder(rows, &RowName)) {
        // A detector with a curve ("degree" for "degree:0.8", or one named as its curve is) is not a point too.
        if (std::find(curved.begin(), curved.end(), BaseName(detector)) != curved.end() ||
            std::find(curved.begin(), curved.end(), detector) != curved.end())
            continue;
        for (const DegreeBand& band : summary.Bands) {
            ScoreCounts sum;
            for (const SweepRow& row : rows)
                if (row.Detector == detector && band.Holds(row.TargetDegree))
                    Add(sum, row.Counts);
            summary.Points.push_back({detector, band, Pooled(sum)});
        }
    }
    return summary;
}

std::optional<double> AreaUnderCurve(std::vector<std::pair<double, double>> recallPrecision)
{
    if (recallPrecision.empty())
        return std::nullopt;
    // The second members are swapped to reverse the order of precision alone. On equal recall the
    // step between points adds no area, but the order sets which precision the next trapezoid
    // starts from: the lowest.
    std::sort(recallPrecision.begin(), recallPrecision.end(),
              [](const auto& a, const auto& b) { return std::tie(a.first, b.second) < std::tie(b.first, a.second); });
    // The flat part from recall 0 to the first point. For (0.2, 1.0) and (0.6, 0.5) it is 0.2, and
    // the trapezoid adds 0.4 * 1.5 / 2 = 0.3, giving 0.5.
    double area = recallPrecision.front().first * recallPrecision.front().second;
    for (std::size_t k = 1; k < recallPrecision.size(); ++k) {
        const auto& [r0, p0] = recallPrecision[k - 1];
        const auto& [r1, p1] = recallPrecision[k];
        area += (r1 - r0) * (p0 + p1) / 2.0;
    }
    return area;
}
