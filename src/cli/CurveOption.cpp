/*
 * Reads the --curve text into thresholds, refuses sweeps that cannot yield a whole curve, and
 * writes the finished curve as a table, two pictures and a line per area. A malformed text leaves
 * as CLI::ValidationError, which RunCommandLine catches around its parse alone, so the parsing
 * belongs there; a clash with other options leaves as OptionConflict, which it catches around the
 * command's run. Both end in the usage exit status. The writing comes last, since it needs the
 * rows of the whole sweep.
 */
#include "cli/CurveOption.h"

#include "cli/OptionConflict.h"
#include "model/TextParts.h"
#include "output/AtomicFile.h"
#include "pictures/GuiApplicationScope.h"
#include "pictures/PngPicture.h"
#include "pictures/SvgPicture.h"
#include "plot/CurveChart.h"
#include "sweep/CurveCsv.h"
#include "sweep/CurveSummary.h"
#include "sweep/SweepFolder.h"
#include "sweep/ThresholdSteps.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace {

const QSize CurvePlotSize(1100, 650);

// Ends in "not " because the user's whole text is appended to it.
constexpr const char* CurveForm = "expected FROM:TO:STEP, three numbers, not ";

double CurveNumber(const std::string& text, const std::string& part)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // std::from_chars stops at the first character that does not fit, so "0.5x" yields 0.5 with
    // end at the x; comparing end with the end of the part refuses it.
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
        throw CLI::ValidationError("--curve", CurveForm + text);
    return value;
}

}  // namespace

std::vector<double> ParseCurveOption(const std::string& text)
{
    std::vector<double> parts;
    for (const std::string& part : TextParts(text, ':'))
        parts.push_back(CurveNumber(text, part));
    // Counted after every part has been read, so "a:b" is refused for its a, with the same
    // message.
    if (parts.size() != 3)
        throw CLI::ValidationError("--curve", CurveForm + text);
    try {
        return ThresholdSteps(parts[0], parts[1], parts[2]);
    } catch (const std::invalid_argument& error) {
        throw CLI::ValidationError("--curve", std::string(error.what()) + ", not " + text);
    }
}

void CheckCurvePlan(const SweepPlan& plan, std::span<const DetectorChoice> detectors, bool resume)
{
    if (plan.Shard.Count != 1)
        throw OptionConflict("--curve cannot be combined with --shard: a curve is drawn from the whole sweep, and "
                             "sweep-merge joins only the shards' sweep.csv");
    if (resume)
        throw OptionConflict("--curve cannot be combined with --resume: the networks done before kept no curve; "
                             "sweep again without --resume, or resume without --curve");
    if (CurvedDetectors(detectors).empty())
        throw OptionConflict("--curve: none of the detectors chosen has a score, so there is no threshold to sweep; "
                             "degree, two-hop and hop-profile have one (--detectors cycles,degree,two-hop)");
}

std::vector<std::filesystem::path> CurveOutputs(const std::filesystem::path& folder)
{
    return CurvePaths(folder);
}

void WriteCurveFiles(const std::filesystem::path& folder, const std::vector<CurveRow>& curve,
                     const std::vector<SweepRow>& rows, const SweepPlan& plan, std::ostream& out)
{
    // The first and last curve rows give the title's limits, so the rows must be in threshold
    // order. Sweep rows come several to a network: 60 rows at 3 per network are told as 20
    // networks.
    const QString title = QStringLiteral("Precision against recall, the threshold from %1 to %2: %3 networks of %4 nodes")
                              .arg(curve.empty() ? 0.0 : curve.front().Threshold)
                              .arg(curve.empty() ? 0.0 : curve.back().Threshold)
                              .arg(rows.size() / plan.RowsPerNetwork())
                              .arg(plan.Nodes);
    // Committed before the chart is begun, so a picture that fails still leaves the table.
    AtomicFile table((folder / "curve.csv").string());
    WriteCurveCsv(table.Stream(), curve);
    table.Commit();
    const CurveSummary summary = SummariseCurves(curve, rows);
    // Must outlive both picture writes: Qt needs a QGuiApplication to draw text.
    const GuiApplicationScope application(true);
    const auto paint = [&](QPainter& painter) {
        PaintCurveChart(painter, QRectF(QPointF(0, 0), CurvePlotSize), summary, title);
    };
    WritePngPicture((folder / "curve.png").string(), CurvePlotSize, paint, out);
    WriteSvgPicture((folder / "curve.svg").string(), CurvePlotSize, paint, out);
    out << "Curves: " << (folder / "curve.csv").string() << ", " << (folder / "curve.png").string() << ", "
        << (folder / "curve.svg").string() << '\n';
    for (const BandCurve& c : summary.Curves) {
        out << "Area under the precision-recall curve of " << c.Detector << ", " << c.Band.Label() << ": ";
        if (c.Area) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", *c.Area);
            out << text << '\n';
        } else {
            out << "none (no threshold flagged a node)\n";
        }
    }
}
