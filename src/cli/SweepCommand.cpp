#include "cli/SweepCommand.h"

#include "cli/CommandError.h"
#include "cli/GuiApplicationScope.h"
#include "cli/RunChoices.h"
#include "cli/SvgPicture.h"
#include "plot/SweepChart.h"
#include "sweep/SweepCsv.h"
#include "sweep/SweepMerge.h"
#include "sweep/SweepRun.h"
#include "sweep/SweepSummary.h"
#include "truth/AlphaBoundary.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace {

const QSize PlotSize(900, 600);

// Bounds that keep a mistyped grid from filling the memory or the thread table.
constexpr long MostDegrees = 10000;
constexpr long long MostNetworks = 10000000;
constexpr int MostThreads = 1024;

// "FROM:TO:STEP", both ends included, or one degree.
std::vector<double> ParseDegrees(const std::string& text)
{
    std::vector<double> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        const std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        double value = 0.0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || !std::isfinite(value) || value <= 0)
            throw CLI::ValidationError("--degrees", "expected FROM:TO:STEP or one degree, all positive, not " + text);
        parts.push_back(value);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() == 1)
        return parts;
    if (parts.size() != 3)
        throw CLI::ValidationError("--degrees", "expected FROM:TO:STEP or one degree, not " + text);
    if (parts[1] < parts[0])
        throw CLI::ValidationError("--degrees", "expected FROM:TO:STEP with FROM <= TO, not " + text);
    std::vector<double> degrees;
    // Steps counted, not summed, so that 0.1 steps do not drift past TO.
    const double steps = std::floor((parts[1] - parts[0]) / parts[2] + 1e-9);
    if (!(steps < static_cast<double>(MostDegrees)))
        throw CLI::ValidationError("--degrees", "at most " + std::to_string(MostDegrees) + " degrees, not " + text);
    for (long k = 0; k <= static_cast<long>(steps); ++k)
        degrees.push_back(parts[0] + static_cast<double>(k) * parts[2]);
    return degrees;
}

SweepShard ParseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    SweepShard shard{0, 0};
    const auto number = [&](std::size_t from, std::size_t to, int& value) {
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value);
        return error == std::errc() && end == text.data() + to && to > from;
    };
    if (slash == std::string::npos || !number(0, slash, shard.Index) || !number(slash + 1, text.size(), shard.Count) ||
        shard.Count < 1 || shard.Index < 1 || shard.Index > shard.Count)
        throw CLI::ValidationError("--shard", "expected K/N with 1 <= K <= N, not " + text);
    return shard;
}

std::filesystem::path PrepareFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw CommandError(folder, "cannot create the folder: " + error.message());
    return folder;
}

void WriteCsv(const std::filesystem::path& path, const std::vector<SweepRow>& rows)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    WriteSweepCsv(file, rows);
    file.close();
    if (!file)
        throw CommandError(path.string(), "cannot write the sweep table");
}

std::vector<SweepRow> ReadCsv(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CommandError(path.string(), "cannot open the sweep table");
    try {
        return ReadSweepCsv(file, path.string());
    } catch (const std::runtime_error& error) {
        throw CommandError("sweep-merge", error.what());  // the message names the file and line
    }
}

QString PlotTitle(const std::vector<SweepRow>& rows)
{
    const int nodes = rows.empty() ? 0 : rows.front().Nodes;
    return QStringLiteral("Boundary judgement against the average degree: %1 networks of %2 nodes")
        .arg(rows.size())
        .arg(nodes);
}

void WritePlots(const std::filesystem::path& folder, const std::vector<SweepRow>& rows)
{
    const std::vector<DegreeSummary> summary = SummariseSweep(rows);
    const QString title = PlotTitle(rows);
    const GuiApplicationScope application(true);
    const auto paint = [&](QPainter& painter) { PaintSweepChart(painter, QRectF(QPointF(0, 0), PlotSize), summary, title); };
    WritePngPicture((folder / "sweep.png").string(), PlotSize, paint);
    WriteSvgPicture((folder / "sweep.svg").string(), PlotSize, paint);
}

// "sweep: 120/260 networks, 4.3/s, 32 s left", rewritten in place.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}

    void Tell(std::size_t done, std::size_t total)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
        const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0.0;
        char line[128];
        std::snprintf(line, sizeof line, "\rsweep: %zu/%zu networks, %.1f/s, %.0f s left  ", done, total, rate, left);
        err_ << line << (done == total ? "\n" : "") << std::flush;
    }

private:
    std::ostream& err_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

CLI::App* AddSweepCommand(CLI::App& app, SweepCommandOptions& options)
{
    SweepPlan& plan = options.Plan;
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Generate networks at a range of average degrees and seeds, judge and score each, and tabulate and plot the scores");
    sweep
        ->add_option_function<std::string>(
            "--degrees", [&plan](const std::string& text) { plan.Degrees = ParseDegrees(text); },
            "Target average degrees, FROM:TO:STEP; each network's measured degree lies within 2% of its target")
        ->required()
        ->type_name("FROM:TO:STEP");
    sweep->add_option("--seeds", plan.Seeds, "Networks per degree, of seeds 1 .. N")->check(CLI::PositiveNumber)->capture_default_str();
    sweep->add_option("--nodes", plan.Nodes, "Nodes per network")->check(CLI::Range(2, 100000000))->capture_default_str();
    sweep->add_option("--holes", plan.Holes, "Holes per network")->check(CLI::NonNegativeNumber)->capture_default_str();
    sweep->add_option("--range", plan.Range, "Radio range in pixels; also the alpha radius, so 4 times its square must be whole")
        ->check(PositiveFiniteDistance())
        ->capture_default_str();
    sweep
        ->add_option_function<std::string>(
            "--centres",
            [&plan](const std::string& text) { plan.Centres = ParseCentres(text); },
            "How many nodes to judge in each network, from id 0 up, or all")
        ->type_name("N|all")
        ->default_str(std::to_string(RunCentres));
    sweep->add_option("--marks", plan.Marks, "accumulate (as the window) or per-centre")
        ->transform(CLI::CheckedTransformer(MarkModeNames(), CLI::ignore_case))
        ->type_name("accumulate|per-centre")
        ->default_str("accumulate");
    sweep->add_option("--threads", options.Threads, "Threads to share the networks among (0: every core)")
        ->check(CLI::Range(0, MostThreads))
        ->capture_default_str();
    sweep
        ->add_option_function<std::string>(
            "--shard", [&plan](const std::string& text) { plan.Shard = ParseShard(text); },
            "Run only slice K of N of the grid, for several machines; join the slices with sweep-merge")
        ->type_name("K/N");
    sweep->add_option("-o,--output", options.OutputFolder, "Folder for sweep.csv, sweep.png and sweep.svg")
        ->required()
        ->type_name("DIR");
    return sweep;
}

CLI::App* AddSweepMergeCommand(CLI::App& app, SweepMergeOptions& options)
{
    CLI::App* merge = app.add_subcommand("sweep-merge", "Join the sweep.csv files of sweep shards into one, and plot it");
    merge->add_option("DIR", options.Folders, "Folders holding a shard's sweep.csv")->required();
    merge->add_option("-o,--output", options.OutputFolder, "Folder for the joined sweep.csv, sweep.png and sweep.svg")
        ->required()
        ->type_name("DIR");
    return merge;
}

namespace {

void CheckPlan(const SweepPlan& plan)
{
    const auto networks = static_cast<long long>(plan.Degrees.size()) * plan.Seeds;
    if (networks > MostNetworks)
        throw CommandError("sweep", "the grid of " + std::to_string(networks) + " networks is larger than " +
                                        std::to_string(MostNetworks) + "; split it into several sweeps");
    // The networks are scored against their α-boundary at the range: refuse a range that test cannot take first.
    try {
        AlphaBoundary{plan.Range};
    } catch (const std::invalid_argument& error) {
        throw CommandError("--range", error.what());
    }
}

}  // namespace

void RunSweepCommand(const SweepCommandOptions& options, std::ostream& out, std::ostream& err)
{
    CheckPlan(options.Plan);
    const std::filesystem::path folder = PrepareFolder(options.OutputFolder);
    ProgressLine progress(err);
    std::vector<SweepRow> rows;
    try {
        rows = RunSweep(options.Plan, options.Threads,
                        options.Progress ? SweepProgress([&](std::size_t done, std::size_t total) { progress.Tell(done, total); })
                                         : SweepProgress());
    } catch (const std::exception& error) {
        throw CommandError("sweep", error.what());
    }
    WriteCsv(folder / "sweep.csv", rows);
    out << "Sweep of " << rows.size() << " networks written to " << (folder / "sweep.csv").string() << '\n';
    if (options.Plan.Shard.Count == 1) {
        WritePlots(folder, rows);
        out << "Plots: " << (folder / "sweep.png").string() << ", " << (folder / "sweep.svg").string() << '\n';
    }
}

void RunSweepMergeCommand(const SweepMergeOptions& options, std::ostream& out)
{
    std::vector<std::vector<SweepRow>> shards;
    for (const std::string& folder : options.Folders)
        shards.push_back(ReadCsv(std::filesystem::path(folder) / "sweep.csv"));
    std::vector<SweepRow> rows;
    try {
        rows = MergeSweepRows(std::move(shards));
    } catch (const std::runtime_error& error) {
        throw CommandError("sweep-merge", error.what());
    }
    const std::filesystem::path folder = PrepareFolder(options.OutputFolder);
    WriteCsv(folder / "sweep.csv", rows);
    WritePlots(folder, rows);
    out << "Merged " << rows.size() << " networks into " << (folder / "sweep.csv").string() << '\n';
}
