/*
 * Declares the sweep and sweep-merge commands and runs them. Parsing fills an options struct
 * through callbacks; running a sweep then settles the plan, creates and checks the output folder,
 * judges the networks through a FolderSweep, and writes the table, plots and curve before it
 * finishes that sweep. A merge joins the records of its shards first, then their tables, and
 * writes a folder of the same layout. Both use the same helpers for output checks, plots and error
 * wording, and both check options and paths before they write a result.
 */
#include "cli/LinkOptions.h"
#include "cli/SweepCommand.h"

#include "study/StudyError.h"
#include "pictures/GuiApplicationScope.h"
#include "pictures/PngPicture.h"
#include "cli/CurveOption.h"
#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "cli/PlanOptions.h"
#include "cli/ProgressLine.h"
#include "cli/RunChoices.h"
#include "model/TextParts.h"
#include "pictures/SvgPicture.h"
#include "output/OutputError.h"
#include "output/OutputPaths.h"
#include "plot/SweepChart.h"
#include "study/ChosenDetectors.h"
#include "study/DetectorSweep.h"
#include "study/SweepPlanCheck.h"
#include "sweep/Calibration.h"
#include "sweep/FolderSweep.h"
#include "sweep/ShardSet.h"
#include "sweep/SweepFolder.h"
#include "sweep/SweepMerge.h"
#include "study/Judgement.h"
#include "sweep/SweepClosing.h"
#include "sweep/SweepSummary.h"
#include "cli/InterruptStop.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// Serves both as the size of the picture files and as the rectangle the chart is painted in, so
// the two cannot drift apart.
const QSize PlotSize(900, 600);

constexpr const char* SweepFooter = R"(Examples:
  tarvolen-cli sweep --degrees 6:30:2 --seeds 20 --nodes 10000 --holes 3 -o sweep
  tarvolen-cli sweep --degrees 6:30:4 --seeds 10 --detectors cycles,two-hop,degree --borders -o compare
  tarvolen-cli sweep --degrees 8:20:4 --seeds 5 --scene concave --links qudg:0.7 -o concave
  tarvolen-cli sweep --degrees 6:30:2 --seeds 20 --shard 1/4 -o part1

Files in DIR:
  sweep-plan.json  the plan: the options that shape the rows (all above but --threads, --resume
                   and -o), the program version and the shard K/N; written before the first
                   network, so that an interrupted sweep knows its plan
  sweep-rows.csv   each network's row as soon as it is done, while the sweep runs; removed at its end
  sweep.csv        the table in grid order, written once every network is done
A sweep killed part-way goes on with the same command and --resume, and then
ends with the table an uninterrupted one writes. Without --resume a folder
holding an unfinished sweep's rows is refused; a folder of a finished sweep
is started afresh: its sweep.csv, plots and curve files are removed before
the first network, so that none of them stays beside the new plan's record.)";

constexpr const char* MergeFooter = R"(Example:
  tarvolen-cli sweep-merge part1 part2 part3 part4 -o sweep

Every DIR must hold a sweep.csv and its sweep-plan.json, all of one plan
and each shard once; a missing shard is refused unless --partial is given.
The merged folder gets its own sweep-plan.json: shard 1/1, or with --partial
the shards it holds; a curve an earlier sweep left there is removed, and a
folder holding an unfinished sweep's rows is refused.)";

// "cycles,degree:0.8,...": each detector once, as the catalogue names it with its parameter.
std::vector<DetectorChoice> ParseDetectors(const std::string& text)
{
    // Keeps the order in which the detectors were named. The first bad, unwritable or repeated
    // part throws, so the caller gets the whole list or none of it.
    std::vector<DetectorChoice> detectors;
    for (const std::string& part : TextParts(text, ',')) {
        DetectorChoice choice = DetectorOption(part, "--detectors");
        const std::string& name = choice.Text;
        // The cast matters where char is signed: the byte 0xC3 of a UTF-8 path would be -61 there,
        // fall below 0x20 and be refused as a control character. As an unsigned byte it is 195 and
        // passes.
        if (std::any_of(name.begin(), name.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x20 || byte == 0x7f || c == '"';
            }))
            throw CLI::ValidationError("--detectors", "a detector's model path cannot hold a quote or a control "
                                                      "character, which the sweep's table cannot hold: " + part);
        // Compares the catalogue's text, parameter included, so one detector may appear with two
        // different parameters but not twice with the same one.
        if (std::any_of(detectors.begin(), detectors.end(), [&](const DetectorChoice& d) { return d.Text == name; }))
            throw CLI::ValidationError("--detectors", name + " is named twice in " + text);
        // The reference name points into choice, so it must not be read after this move.
        detectors.push_back(std::move(choice));
    }
    return detectors;
}

// Reads K/N by its first slash and throws CLI::ValidationError for anything else, which CLI11
// reports as an error of the command line.
SweepShard ParseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    SweepShard shard{0, 0};
    // Succeeds only if the digits fill the whole span. For "1/4" the spans are 0 to 1 and 2 to 3,
    // giving 1 and 4; "1/4x" fails because reading stops before the x, and "/4" because the first
    // span is empty. A number too large for int fails through the error code.
    const auto number = [&](std::size_t from, std::size_t to, int& value) {
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value);
        return error == std::errc() && end == text.data() + to && to > from;
    };
    // The test for a missing slash must come first, since the spans after it are computed from its
    // position. The range tests then refuse "0/4" and "5/4", while "4/4" is the last valid slice
    // of four.
    if (slash == std::string::npos || !number(0, slash, shard.Index) || !number(slash + 1, text.size(), shard.Count) ||
        shard.Count < 1 || shard.Index < 1 || shard.Index > shard.Count)
        throw CLI::ValidationError("--shard", "expected K/N with 1 <= K <= N, not " + text);
    if (shard.Count > MostSweepNetworks)
        throw CLI::ValidationError("--shard", "at most " + std::to_string(MostSweepNetworks) + " shards, not " + text);
    return shard;
}

// Creates the folder with any missing parents and accepts one that is there already. Both commands
// call it before they check the single files inside.
std::filesystem::path PrepareFolder(const std::string& folder)
{
    // An empty name would be the working folder, which nobody meant.
    if (folder.empty())
        throw PathConflict("--output: the path is empty");
    // With an error code the filesystem call does not throw for a folder it cannot make, so the
    // failure can be told as a StudyError that names the folder.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw StudyError(folder, "cannot create the folder: " + error.message());
    return folder;
}

QString PlotTitle(const std::vector<SweepRow>& rows, const SweepRecord& record)
{
    // Without detectors a row is a network. With them the row count is divided by the rows per
    // network, so 12 rows of 3 detectors are titled as 4 networks.
    const QString title =
        record.Plan.Detectors.empty()
            ? QStringLiteral("Boundary judgement against the average degree: %1 networks of %2 nodes")
                  .arg(rows.size())
                  .arg(record.Plan.Nodes)
            : QStringLiteral("F1 of each detector against the average degree: %1 networks of %2 nodes, %3 detectors")
                  .arg(rows.size() / record.Plan.RowsPerNetwork())
                  .arg(record.Plan.Nodes)
                  .arg(record.Plan.Detectors.size());
    // Only a merge under --partial is expected to get here with shards missing, and the title then
    // names the shards the plot is drawn from.
    if (!record.Partial)
        return title;
    return title + QStringLiteral(" (partial: shards %1)").arg(QString::fromStdString(ShardsText(record)));
}

void WritePlots(const std::filesystem::path& folder, const std::vector<SweepRow>& rows, const SweepRecord& record,
                std::ostream& out)
{
    // The summary and the title are made once and painted twice, so the PNG and the SVG show the
    // same chart.
    const std::vector<DegreeSummary> summary = SummariseSweep(rows);
    const QString title = PlotTitle(rows, record);
    // Qt needs a GUI application object to lay out text, so this must exist before the first
    // painting and live until both files are written.
    const GuiApplicationScope application(true);
    const auto paint = [&](QPainter& painter) { PaintSweepChart(painter, QRectF(QPointF(0, 0), PlotSize), summary, title); };
    WritePngPicture((folder / "sweep.png").string(), PlotSize, paint, out);
    WriteSvgPicture((folder / "sweep.svg").string(), PlotSize, paint, out);
}

// The core's failures as the command tells them: a folder's by its path,
// the others under the command's name; a file that cannot be written as is.
template <class Step>
auto Reported(const char* command, Step&& step)
{
    // The order of the handlers matters. The first three pass their errors on unchanged and must
    // stand before the std::runtime_error one, which would otherwise reword any of them that
    // derives from it. Errors that match no handler, such as std::logic_error, leave as they are.
    // The step's result is returned by value, and a step that returns nothing works too.
    try {
        return step();
    } catch (const OutputError&) {
        throw;
    } catch (const StudyError&) {
        throw;
    } catch (const CommandInterrupted&) {
        throw;
    } catch (const SweepFolderError& error) {
        // Takes the path out of the error, so that the message starts with the folder or file
        // concerned and not with the command's name.
        throw StudyError(error.Path(), error.what());
    } catch (const std::runtime_error& error) {
        throw StudyError(command, error.what());
    }
}

// The files a sweep or a merge writes in its folder, for checking them all before any work.
std::vector<NamedFile> FolderOutputs(const std::filesystem::path& folder, bool plots, bool rows)
{
    // The table and the record are listed in every case. A sweep adds its rows file, which a merge
    // does not write, and the plots are left out for a single shard. A new output in the folder
    // has to be added here too, or it escapes the check made before the work.
    std::vector<NamedFile> outputs{{"--output", SweepTablePath(folder).string()},
                                   {"--output", SweepRecordPath(folder).string()}};
    if (rows)
        outputs.push_back({"--output", SweepRowsPath(folder).string()});
    if (plots) {
        for (const std::filesystem::path& plot : SweepPlotPaths(folder))
            outputs.push_back({"--output", plot.string()});
    }
    return outputs;
}

// "12 networks", or "4 networks (12 rows, one for each of 3 detectors)": a
// table with detectors has a row for each of them.
std::string NetworksText(std::size_t rows, const SweepPlan& plan)
{
    // The division is exact as long as every network has all its rows, which holds for a finished
    // table. With a single row per network the text stays short.
    const std::size_t detectors = plan.RowsPerNetwork();
    std::string text = std::to_string(rows / detectors) + " networks";
    if (detectors > 1)
        text += " (" + std::to_string(rows) + " rows, one for each of " + std::to_string(detectors) + " detectors)";
    return text;
}

// "588 of 600 networks done before", and with detectors the rows too: a
// network is done once all its rows are.
std::string ResumedText(const FolderSweep& sweep, const SweepPlan& plan)
{
    // Networks and rows are counted apart, because a sweep may have stopped between two rows of
    // one network. For 600 networks and 3 detectors the rows are told out of 600 * 3 = 1800.
    std::string text = std::to_string(sweep.DoneNetworks()) + " of " + std::to_string(sweep.NetworkCount()) +
                       " networks done before";
    if (plan.RowsPerNetwork() > 1)
        text += " (" + std::to_string(sweep.DoneCount()) + " of " +
                std::to_string(sweep.NetworkCount() * plan.RowsPerNetwork()) + " rows)";
    return text;
}

}  // namespace

// The callbacks keep references to options and its plan and write to them while the command line
// is parsed, so options must outlive the parsing. The returned subcommand belongs to app.
CLI::App* AddSweepCommand(CLI::App& app, SweepCommandOptions& options)
{
    SweepPlan& plan = options.Plan;
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Generate networks at a range of average degrees and seeds, judge and score each, and tabulate and plot the scores");
    AddDegreesOption(*sweep, plan)->required();
    AddFieldOptions(*sweep, plan, "Networks per degree, of seeds 1 .. N", options.FieldOptionsGiven);
    // A study judges every node: the window's first 121 would score a
    // large network by a corner of it.
    plan.Centres = AllCentres;
    sweep
        ->add_option_function<std::string>(
            "--centres",
            [&plan](const std::string& text) { plan.Centres = ParseCentres(text); },
            "How many nodes to judge in each network, from id 0 up, or all")
        ->type_name("N|all")
        ->default_str("all");
    AddMarksOption(*sweep, plan.Marks, "accumulate (as the window) or per-centre");
    sweep
        ->add_option_function<std::string>(
            "--detectors", [&options](const std::string& text) { options.Detectors = ParseDetectors(text); },
            "Judge every network with each of these detectors (cycles, degree[:TAU], two-hop[:TAU], "
            "hop-extremes[:K], hop-profile[:MODEL]), scored on the same truth: one row each, and sweep.csv gains a "
            "first column detector")
        ->type_name("LIST");
    sweep
        ->add_option_function<std::string>(
            "--curve", [&options](const std::string& text) { options.Curve = ParseCurveOption(text); },
            "Sweep the threshold TAU of the detectors with a score (degree, two-hop, hop-profile), a node flagged "
            "when its score is below TAU, from FROM to TO by STEP as well: curve.csv, and precision against recall "
            "in curve.png and curve.svg")
        ->type_name("FROM:TO:STEP");
    // Each network's degree is calibrated under the model; sweep.csv gains a column links, after detector.
    AddLinkOptions(*sweep, plan.Links);
    AddSceneOptions(*sweep, options.Scene, "the sweep");
    sweep->add_flag("--borders", plan.Borders,
                    "Score every network by border as well: sweep.csv gains the columns borders, seen, found, "
                    "enclosed (of the obstacles), edge_enclosed, false_groups and false_nodes");
    sweep->add_option("--threads", options.Threads, "Threads to share the networks among (0: every core)")
        ->check(WholeBetween(0, MostThreads))
        ->capture_default_str();
    // ParseShard throws from inside the callback, so a bad slice is refused during parsing, before
    // any folder is touched.
    sweep
        ->add_option_function<std::string>(
            "--shard", [&plan](const std::string& text) { plan.Shard = ParseShard(text); },
            "Run only slice K of N of the grid, for several machines; join the slices with sweep-merge")
        ->type_name("K/N");
    sweep->add_flag("--resume", options.Resume,
                    "Go on with the interrupted sweep in DIR: run only the networks its rows file does not hold yet; "
                    "the options must be those of the plan DIR records");
    sweep->add_option("-o,--output", options.OutputFolder,
                      "Folder for sweep.csv, sweep-plan.json and, without --shard, sweep.png and sweep.svg")
        ->required()
        ->type_name("DIR");
    sweep->footer(SweepFooter);
    return sweep;
}

// Binds the options to the fields of the struct, which must therefore live until parsing is over.
// The folders are only collected here; their contents are read when the merge runs.
CLI::App* AddSweepMergeCommand(CLI::App& app, SweepMergeOptions& options)
{
    CLI::App* merge = app.add_subcommand("sweep-merge", "Join the sweep.csv files of sweep shards into one, and plot it");
    merge->add_option("DIR", options.Folders, "Folders holding a shard's sweep.csv and sweep-plan.json")->required();
    merge->add_flag("--partial", options.Partial,
                    "Merge the shards there are when some are missing; the record and the plot's title say partial");
    merge->add_option("-o,--output", options.OutputFolder,
                      "Folder for the joined sweep.csv, sweep-plan.json, sweep.png and sweep.svg; not one of the DIRs")
        ->required()
        ->type_name("DIR");
    merge->footer(MergeFooter);
    return merge;
}

// Runs in a fixed order: settle and check the plan, claim the folder, run the networks, write the
// results, finish. Each stage relies on the one before it, and an exception at any point skips the
// rest.
void RunSweepCommand(const SweepCommandOptions& given, std::ostream& out, std::ostream& err)
{
    // Works on a copy, because the scene and the detectors still change the plan while the
    // caller's options are const.
    SweepCommandOptions options = given;
    // The scene is applied first and the detectors are put into the result. From here on the plan
    // is the complete one, which the checks, the record and the texts below all use.
    options.Plan = PlanJudgedBy(PlanInScene(given.Plan, given.Scene, given.FieldOptionsGiven, "sweep", "the sweep"),
                                given.Detectors);
    CheckPlanOptions(options.Plan, "sweep");
    if (!options.Curve.empty())
        CheckCurvePlan(options.Plan, options.Detectors, options.Resume);
    // Comes after the plan checks, so that options refused there do not leave a new, empty folder
    // behind.
    const std::filesystem::path folder = PrepareFolder(options.OutputFolder);
    // One shard holds only a slice of the grid, so just a sweep of shard 1/1 draws the plots; for
    // slices the merge does it.
    const bool plots = options.Plan.Shard.Count == 1;
    std::vector<NamedFile> outputs = FolderOutputs(folder, plots, true);
    if (!options.Curve.empty()) {
        for (const std::filesystem::path& path : CurveOutputs(folder))
            outputs.push_back({"--output", path.string()});
    }
    // Must stay ahead of FolderSweep::Start, which clears an earlier sweep's results from the
    // folder: a conflict found here still leaves them in place.
    CheckOutputs({}, outputs);
    // The record ties the folder to this plan and program version. Resume gets the same record to
    // hold against the one in the folder.
    const SweepRecord record = RecordOfSweep(options.Plan, TARVOLEN_VERSION);
    FolderSweep sweep = Reported("sweep", [&] {
        return options.Resume ? FolderSweep::Resume(folder, record) : FolderSweep::Start(folder, record);
    });
    if (options.Resume)
        out << "Resuming the sweep in " << folder.string() << ": " << ResumedText(sweep, record.Plan) << '\n';
    ProgressLine progress(err, "sweep");
    CurveCollector curve(options.Curve, options.Detectors);
    // Networks finished in this run only. The progress callback writes it and the interrupt
    // message reads it, so it has to outlive the run below.
    std::size_t doneNow = 0;
    // The progress line stays open until the last network, so a newline is needed before the error
    // message or it would follow on the same line. Without progress, or before its first call,
    // there is no line to close.
    const auto interrupted = [&] {
        if (options.Progress && doneNow > 0)
            err << '\n';
        // Adds the networks of earlier runs to those of this one: 588 done before and 5 now are
        // told as 593 of 600.
        return CommandInterrupted("interrupted: " + std::to_string(sweep.DoneNetworks() + doneNow) + " of " +
                                  std::to_string(sweep.NetworkCount()) +
                                  " networks done; the same command with --resume goes on");
    };
    const std::vector<SweepRow> rows = Reported("sweep", [&] {
        const SweepProgress told = [&](std::size_t done, std::size_t total) {
            doneNow = done;
            if (options.Progress)
                progress.Tell(done, total);
        };
        // A sweep that names its detectors opens each network once for all of them.
        const SweepNetworkRunner network = !options.Curve.empty()      ? curve.Runner()
                                           : options.Detectors.empty() ? SweepNetworkRunner()
                                                                       : DetectorSweepRunner(options.Detectors);
        // Declared before onCtrlC and so destroyed after it, which keeps the stop flag alive for
        // as long as the interrupt handler may use it.
        SweepStop stop;
        const InterruptStop onCtrlC(stop);
        try {
            return sweep.Run(options.Threads, told, network, &stop);
        } catch (const SweepStopped&) {
            // Turned into CommandInterrupted inside the step, which Reported passes on unchanged,
            // so the hint about --resume reaches the user without a prefix.
            throw interrupted();
        }
    });
    // Reached only when the run has returned every row. An interrupted or failed run leaves
    // through an exception and writes no table.
    WriteFolderTable(folder, rows);
    out << "Sweep of " << NetworksText(rows.size(), options.Plan) << " written to " << SweepTablePath(folder).string()
        << '\n';
    for (const std::string& line : SweepClosingLines(rows))
        out << line << '\n';
    if (plots) {
        WritePlots(folder, rows, record, out);
        out << "Plots: " << (folder / "sweep.png").string() << ", " << (folder / "sweep.svg").string() << '\n';
    }
    if (!options.Curve.empty())
        WriteCurveFiles(folder, curve.Rows(), rows, options.Plan, out);
    // Stays last, because it ends the sweep and with it the rows file. If a table, plot or curve
    // cannot be written, the exception skips this step and the rows are still there for --resume.
    Reported("sweep", [&] { sweep.Finish(); });
}

namespace {

// Keeps the order of the command line. The first folder whose record cannot be read ends the
// merge.
std::vector<RecordedFolder> ReadRecords(const std::vector<std::string>& folders)
{
    std::vector<RecordedFolder> recorded;
    for (const std::string& folder : folders)
        recorded.push_back({folder, Reported("sweep-merge", [&] { return ReadFolderRecord(folder); })});
    return recorded;
}

// Called only after the records have been joined, so shards of different plans are refused before
// any of their tables is read. Each table travels with its record and its path.
std::vector<ShardTable> ReadTables(const std::vector<RecordedFolder>& folders)
{
    std::vector<ShardTable> tables;
    for (const RecordedFolder& folder : folders) {
        std::vector<SweepRow> rows = Reported("sweep-merge", [&] { return ReadFolderTable(folder.Folder); });
        tables.push_back({SweepTablePath(folder.Folder).string(), folder.Record, std::move(rows)});
    }
    return tables;
}

// Every input's table and record, so that the output folder cannot be one of them.
std::vector<NamedFile> MergeInputs(const std::vector<std::string>& folders)
{
    // Lists two files for each folder: three shards give six inputs to hold against the outputs.
    std::vector<NamedFile> inputs;
    for (const std::string& folder : folders) {
        inputs.push_back({"DIR", SweepTablePath(folder).string()});
        inputs.push_back({"DIR", SweepRecordPath(folder).string()});
    }
    return inputs;
}

// The merged record would replace the one an unfinished sweep's rows belong to, which a resume needs.
void RefuseUnfinishedSweep(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::exists(SweepRowsPath(folder), error))
        throw StudyError(SweepRowsPath(folder).string(),
                         "holds the rows of an unfinished sweep: finish it with sweep --resume, or remove the file, "
                         "before merging into its folder");
}

}  // namespace

void RunSweepMergeCommand(const SweepMergeOptions& options, std::ostream& out)
{
    // Checked before the output folder is created, so an empty name among the inputs leaves
    // nothing behind.
    for (const std::string& input : options.Folders)
        if (input.empty())
            throw PathConflict("DIR: the path is empty");
    const std::filesystem::path folder = PrepareFolder(options.OutputFolder);
    // A merge plots whatever it joins, hence true, and keeps no rows file, hence false.
    CheckOutputs(MergeInputs(options.Folders), FolderOutputs(folder, true, false));
    // Runs before the shards are read, since no reading can make this folder acceptable.
    RefuseUnfinishedSweep(folder);
    const std::vector<RecordedFolder> recorded = ReadRecords(options.Folders);
    // Decides whether the shards fit together. Missing ones are let through only with --partial,
    // and the joined record then carries the Partial flag that the title and the last line read.
    const SweepRecord joined = Reported("sweep-merge", [&] { return JoinShardRecords(recorded, options.Partial); });
    // All tables are in memory once this returns. Up to here no file in the output folder has been
    // changed, so a shard that cannot be read or joined leaves an earlier result as it was.
    const std::vector<SweepRow> rows = Reported("sweep-merge", [&] { return MergeSweepRows(ReadTables(recorded)); });
    // A merge draws no curve: one left by a sweep run in the folder before is of other rows.
    Reported("sweep-merge", [&] { RemoveSweepFiles(CurvePaths(folder)); });
    WriteFolderRecord(folder, joined);
    WriteFolderTable(folder, rows);
    WritePlots(folder, rows, joined, out);
    out << "Merged " << NetworksText(rows.size(), joined.Plan) << " into " << SweepTablePath(folder).string();
    if (joined.Partial)
        out << " (partial: shards " << ShardsText(joined) << ")";
    out << '\n';
}
