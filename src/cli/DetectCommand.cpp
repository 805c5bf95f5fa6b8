/*
 * Defines the detect command: its options, the checks that need several of them together, and the
 * run from node file to report. The options are bound by reference to a DetectCommandOptions that
 * the parse fills; RunDetectCommand then copies its settings and completes them with what the
 * chosen outputs will need. File clashes and the truth file are dealt with before RunDetection, so
 * a bad command line costs no work. Afterwards exports, pictures and report are written in that
 * order, because the scored pictures take data out of the result.
 */
#include "cli/DetectCommand.h"

#include "cli/BorderReport.h"
#include "cli/ByteSize.h"
#include "study/StudyError.h"
#include "cli/JsonReport.h"
#include "cli/LinkOptions.h"
#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "cli/RunChoices.h"
#include "cli/ScoreReport.h"
#include "cli/TextReport.h"
#include "cli/CommandWarnings.h"
#include "study/TruthFileCheck.h"
#include "study/NetworkTruth.h"
#include "output/OutputPaths.h"
#include "draw/PictureFrame.h"

#include <charconv>
#include <stdexcept>
#include <cmath>
#include <ostream>

namespace {

// A CLI11 validator answers with an error message, or with an empty text to accept. The option's
// callback parses the text a second time to keep the value: "512M" passes here and is stored there
// as 536870912 bytes.
const CLI::Validator ByteCount(
    [](std::string& text) -> std::string {
        if (!ParseByteSize(text))
            return "the memory limit must be a byte count, optionally with K, M or G, not " + text;
        return "";
    },
    "BYTES[K|M|G]");

// Shown as it stands by "detect --help". It promises line formats, JSON keys and exit statuses
// that other code produces, so a change to any of those belongs here too.
constexpr const char* DetectFooter = R"(Examples:
  tarvolen-cli detect "samples/Node_1500 (400x400).txt"
  tarvolen-cli detect network.txt --json --explain --png network.png
  tarvolen-cli detect network.txt --score --truth truth.json --borders --png scored.png --fit
  tarvolen-cli detect network.txt --detector two-hop:0.8 --centres all --score --truth truth.json

Output:
  By default the memo lines as the window shows them: the average degree,
  then "Click Point N" for every judged node, and a last line
  "Boundary nodes (K): ID ..." with the boundary ids ascending.
  --explain without --json adds one line per judged node after that:
  "Node N: degree D, cycle sets S:[A,B] ...; REASON; boundary|not boundary".
  --json prints one object instead: file, nodes, range, centres,
  average_degree, average_degree_text, boundary, and with --explain details.
  --score adds a line "Score: recall ..., precision ..., F1 ...; counts"
  after the boundary line, or a "score" object to the JSON. T, the nodes to
  find, are the judged alpha-boundary nodes; T+ adds the nodes within the
  range of a border of the --truth file's field, or else the nodes one hop
  from an alpha-boundary node. Recall is found / |T|, precision is flagged
  in T+ / flagged; each comes with a 95% Wilson interval, and is "none"
  (null) when its denominator is 0. With --score the pictures colour the
  judged nodes by outcome, ring the alpha-boundary and draw the holes.
  --borders (with --score and a --truth file) scores each border of the
  field: 0 its edge, then its obstacles. A table follows the score line,
  one row a border: id, kind, |T| (its judged alpha-boundary nodes, those
  nearer to it than to any other border), found, recall with its 95%
  interval, found? (recall at least one half; "unseen" when |T| is 0) and
  enclosed (its flagged nodes hold a ring of links around it); then "False
  boundaries: G groups, N nodes", the connected groups of flagged nodes
  with no node of T+. The JSON's "score" gains a "borders" array of {id,
  kind, truth, found, recall, recall_interval, is_found, enclosed} and
  "false_boundaries": {groups, nodes}.
  --draw-links draws every link of the network under the nodes of either
  picture: the links the judgement saw.
  --detector NAME names the detector that judged: a line "Detector: NAME"
  before the boundary line, "detector" and "position_aware" in the JSON,
  with --explain each node's score and the detector's reason, a detector
  and a score column in --csv, keys detector, position_aware and score in
  --graphml, and the name in the scored picture's legend. Without it the
  Run judges and the outputs name no detector. A detector other than the
  Run writes no "Click Point" lines.
  --graphml, --csv and --edges-csv write the network for other tools, with
  alpha_boundary and band (near a border of the --truth field, or one hop
  from the alpha-boundary) for every node with --score. When one of them
  writes to standard output (-), the report is left out; so it is when
  --png or --svg is -. At most one output can be -.

Every file is written whole or not at all: into a temporary file beside
it, renamed over it when complete. No output may be the node file, the
truth file or another output; such a command line is refused before any
work.

Exit status: 0 done, 1 unreadable or empty network or over the memory
limit, 2 bad command line.)";

void AddReportOptions(CLI::App& detect, DetectCommandOptions& options)
{
    detect.add_flag("--json", options.Json, "Print the result as one JSON object");
    // Has its effect in RunDetectCommand, which gives the settings a warning sink when it is set.
    detect.add_flag("--verbose", options.Verbose,
                    "Warn on standard error of what the node file holds after the pairs its count declares, "
                    "which is ignored");
    detect.add_flag("--explain", options.Explain,
                    "Also tell, for every judged node, its degree, its cycle sets and the reason for its verdict "
                    "(a \"details\" array with --json, one line per node without)");
    AddPictureOptions(detect, options.Pictures, "the drawing (with --score, the scored picture)",
                      "under --links at the range, or those of --edges when given");
}

void AddScoreOptions(CLI::App& detect, DetectCommandOptions& options)
{
    // Kept as a pointer so that the options below can require it: CLI11 refuses --truth,
    // --alpha-radius or --borders without --score during the parse.
    CLI::Option* score = detect.add_flag("--score", options.Score, "Score the verdicts against the geometric truth");
    AddPathOption(detect, "--truth", options.TruthFile, "Truth file of a generated network (generate --truth): T+ by its border band")
        ->needs(score);
    // Left unset when not given. The fallback to the range cannot be fixed here, as --range may
    // stand later on the command line; TruthOf makes it. As an example of the rule on squares,
    // 17.5 passes because 4 * 306.25 = 1225, while 17.3 gives 1197.16 and fails.
    detect
        .add_option("--alpha-radius", options.AlphaRadius,
                    "Radius of the empty disks that define the alpha-boundary (default: the range); 4 times its square "
                    "must be whole")
        ->check(PositiveFiniteDistance())
        ->needs(score);
    // Requires --score here; the truth file it also needs is checked in TruthOf, whose message can
    // tell how to get one.
    detect
        .add_flag("--borders", options.Borders,
                  "Score each border of the --truth file's field as well: was it found, do the flags enclose it, and "
                  "which flags no border explains")
        ->needs(score);
}

void AddNetworkOptions(CLI::App& detect, DetectCommandOptions& options)
{
    DetectionSettings& settings = options.Settings;
    // Range holds a number whether or not the option was used, so the each() callback records that
    // it was typed. CheckTruthRange and the warning about --edges depend on the difference:
    // "--range" with the default value counts as given.
    detect.add_option("--range", settings.Range, "Radio range in pixels: nodes closer than this are neighbours")
        ->check(PositiveFiniteDistance())
        ->each([&options](const std::string&) { options.RangeGiven = true; })
        ->capture_default_str();
    // The callback runs when the option is present; default_str is text for the help alone. The
    // value used without --centres is the one DetectionSettings starts with, so the two must
    // agree.
    detect
        .add_option_function<std::string>(
            "--centres", [&settings](const std::string& text) { settings.Centres = ParseCentres(text); },
            "How many nodes to judge, from id 0 up, or all of them")
        ->type_name("N|all")
        ->default_str(std::to_string(RunCentres));
    AddMarksOption(detect, settings.Marks,
                   "accumulate: a centre's neighbourhood stays marked for later centres, as in the window; "
                   "per-centre: each centre is judged with only itself and its neighbours marked");
    detect
        .add_option("--threads", settings.Threads,
                    "Threads that share the centres with --marks per-centre (0: every core); the results are the "
                    "same for any number")
        ->check(WholeBetween(0, 1024))
        ->capture_default_str();
    // CLI11 runs the check before the callback, so ParseByteSize has a value by the time it is
    // stored; a text it cannot read ends the parse instead of leaving the limit unset.
    detect
        .add_option_function<std::string>(
            "--memory-limit", [&settings](const std::string& text) { settings.MemoryLimit = ParseByteSize(text); },
            "Refuse networks whose neighbour arrays need more bytes than this (default: half the memory)")
        ->check(ByteCount);
    CLI::Option* links = AddLinkOptions(detect, settings.Links);
    // Excludes the option returned by AddLinkOptions: links come either from a rule applied to the
    // positions or from a file. The edge filter below is handed this option because it concerns
    // the file's links.
    CLI::Option* edges =
        AddPathOption(detect, "--edges", options.EdgesFile,
                      "Judge the network with exactly the links of this CSV file (a header naming the columns source "
                      "and target among any others, then ids 0 to N - 1 of the node file, as --edges-csv writes it) "
                      "instead of the range's; the positions still serve the pictures and the truth, whose radius is "
                      "--range")
            ->excludes(links);
    AddEdgeFilterOption(detect, settings.LinkFileFilter, edges);
}

void AddDetectorOption(CLI::App& detect, DetectionSettings& settings)
{
    // Without the option the callback does not run and settings.Detector keeps its initial state,
    // which is how the outputs come to name no detector.
    detect
        .add_option_function<std::string>(
            "--detector", [&settings](const std::string& text) { settings.Detector = DetectorOption(text, "--detector"); },
            "Judge with this detector instead of the Run: cycles (the Run), degree[:TAU], two-hop[:TAU], "
            "hop-extremes[:K] or hop-profile[:MODEL] (MODEL a model file, the shipped model by default); the outputs "
            "then name it")
        ->type_name("NAME[:PARAM]");
}

}  // namespace

CLI::App* AddDetectCommand(CLI::App& app, DetectCommandOptions& options)
{
    CLI::App* detect = app.add_subcommand("detect", "Read a node file, find the neighbours and judge the boundary nodes");
    // RunCommandLine also uses this text as the subject of its error messages for the command.
    detect->add_option("FILE", options.Settings.File, "Node file to read, or - for standard input")->required();
    // The help lists options in the order they are added, so the order of these calls is the order
    // the user reads. The options object must outlive the parse, since the callbacks hold
    // references into it.
    AddNetworkOptions(*detect, options);
    AddDetectorOption(*detect, options.Settings);
    AddReportOptions(*detect, options);
    AddScoreOptions(*detect, options);
    AddExportOptions(*detect, options.Exports);
    detect->footer(DetectFooter);
    return detect;
}

namespace {

// The shortest text that reads back as the same number: 18, 17.5.
std::string NumberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so 32 are enough. std::to_chars
    // writes no terminating zero, hence the string built from the end pointer.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// --range, when it was given, must be the truth file's: the range of its border band.
void CheckTruthRange(const TruthFileContents& file, const std::string& truthPath, std::optional<double> range)
{
    // An absent range means the user typed none, and nothing is compared. The comparison is exact:
    // 18 and 18.0 read as the same double, while 18.001 is refused against a file made at 18.
    if (range && *range != file.Field.Range)
        throw OptionConflict("--range " + NumberText(*range) + " differs from \"range\": " + NumberText(file.Field.Range) +
                             " of the truth file " + truthPath +
                             ", the range of its border band; give the same range or leave --range out");
}

// The truth to score against. A truth file is read before the work, and the
// network it was written for is checked once the node file is read.
std::optional<TruthSource> TruthOf(const DetectCommandOptions& options, DetectionSettings& settings, std::ostream& err)
{
    // An absent truth is what switches scoring off: RunDetectCommand chooses the kind of pictures
    // by it.
    if (!options.Score)
        return std::nullopt;
    if (options.Borders && !options.TruthFile)
        throw OptionConflict("--borders: a score by border needs the field the network was made in; give its --truth "
                             "file (generate --truth writes one)");
    TruthSource truth;
    // Uses the range in the settings, typed or default, when --alpha-radius is not given.
    truth.AlphaRadius = options.AlphaRadius.value_or(options.Settings.Range);
    // Told before the work, of the option that set the radius, as the bad command line it is.
    try {
        // Throws std::invalid_argument, which RunCommandLine would report as a failure with exit
        // status 1; turned into OptionConflict it becomes a usage error with status 2.
        CheckAlphaRadius(truth.AlphaRadius);
    } catch (const std::invalid_argument& error) {
        if (options.AlphaRadius)
            throw OptionConflict(std::string("--alpha-radius: ") + error.what());
        throw OptionConflict(std::string("--range: ") + error.what() +
                             "; the alpha radius is the range unless --alpha-radius is given");
    }
    if (options.TruthFile) {
        // A default range is passed on as absent, so that a truth file made at another range is
        // not refused over a number the user never typed.
        const std::optional<double> range = options.RangeGiven ? std::optional(options.Settings.Range) : std::nullopt;
        TruthFileContents file = ReadTruthFile(*options.TruthFile);
        CheckTruthRange(file, *options.TruthFile, range);
        // Copied out before the next statement moves the file's contents into the network check;
        // the other order would read a moved-from object.
        truth.Field = file.Field;
        // A second result of this function, left in the caller's settings: the check has to be in
        // place before RunDetection, which reads the node file.
        settings.CheckNetwork = TruthNetworkCheck(std::move(file), *options.TruthFile, options.Settings.File, WarningsTo(err));
    }
    return truth;
}

using Links = std::vector<std::pair<int, int>>;

// Needs settings.Truth to be set, which the caller ensures through scoredPictures. It gives away
// result.Positions, the edges when links are drawn, and the enclosing rings when borders were
// scored, so nothing after it may count on those. Judged, the score and the border scores stay for
// the report.
void WriteScoredPictures(const DetectCommandOptions& options, const DetectionSettings& settings, DetectionResult& result,
                         std::ostream& out)
{
    const std::optional<FieldTruth>& field = settings.Truth->Field;
    // Holes and geometry are known from a truth file alone; with --score but no --truth the list
    // is empty and the geometry absent.
    std::vector<CircularHole> holes = field ? field->Holes : std::vector<CircularHole>{};
    std::optional<Scene> geometry = field ? field->Geometry : std::nullopt;
    WriteScoredPictures(options.Pictures, std::move(result.Positions), result.Judged, result.AlphaBoundary, std::move(holes),
                        out, result.Detector, options.Pictures.DrawLinks ? std::move(result.Edges) : Links{},
                        std::move(geometry),
                        result.Borders ? std::optional(BorderPicture{result.Borders->Borders, std::move(result.EnclosingRings)})
                                       : std::nullopt);
}

// Every file the command reads and writes, checked before any work.
void CheckFiles(const DetectCommandOptions& options)
{
    options.Pictures.CheckDrawLinks();
    // Each path goes with the name of its argument or option. A new option that reads or writes a
    // file must be added to one of the two lists, or the comparison in CheckOutputs will not cover
    // it.
    std::vector<NamedFile> inputs{{"FILE", options.Settings.File}};
    AddNamedFile(inputs, "--truth", options.TruthFile);
    AddNamedFile(inputs, "--edges", options.EdgesFile);
    std::vector<NamedFile> outputs;
    options.Pictures.AddOutputs(outputs);
    options.Exports.AddOutputs(outputs);
    CheckOutputs(inputs, outputs);
}

// Measured links come without their range, which the truth is drawn at.
void WarnOfTheDefaultRange(const DetectCommandOptions& options, std::ostream& err)
{
    // Any of three things silences this: no --edges, a typed --range, or a typed --alpha-radius,
    // which sets the truth's radius by itself.
    if (options.EdgesFile && !options.RangeGiven && !options.AlphaRadius)
        err << "tarvolen-cli: warning: --edges without --range: the range, and with it the truth's radius, is the "
               "default " << NumberText(OpenCommRange) << " pixels; set it with --range R, the links' radio range\n";
}

}  // namespace

void RunDetectCommand(const DetectCommandOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Has to precede all reading and writing: an output that is also the node file would otherwise
    // replace it.
    CheckFiles(options);
    WarnOfTheDefaultRange(options, err);
    // A copy, because the options are const and the settings still lack what follows from
    // combinations of options. Everything up to RunDetection decides what the result will hold; a
    // part not asked for here may be missing when an output wants it.
    DetectionSettings settings = options.Settings;
    settings.LinkFile = options.EdgesFile.value_or(std::string());
    settings.KeepCycleSets = options.Explain;
    if (options.Verbose)
        settings.Warnings = WarningsTo(err);
    // Also sets settings.CheckNetwork when there is a truth file, and throws for a bad
    // combination, so it stands before the detection. It reads the range from options, not from
    // the copy being changed.
    settings.Truth = TruthOf(options, settings, err);
    settings.ByBorder = options.Borders;
    // Pictures come in two kinds, and at most one is prepared: with --score the scene is kept,
    // without it the recorded drawing, and with no picture wanted neither. The branches after the
    // detection must follow the same choice.
    const bool scoredPictures = options.Pictures.Wanted() && settings.Truth;
    settings.KeepScene = scoredPictures;
    settings.KeepDrawing = options.Pictures.Wanted() && !scoredPictures;
    settings.KeepGraph = options.Exports.Wanted();
    // Links are kept for the pictures when both a picture and --draw-links are asked for.
    settings.KeepLinks = options.Pictures.Wanted() && options.Pictures.DrawLinks;
    // Only the text report prints the memo lines.
    settings.KeepMemo = !options.Json;
    DetectionResult result = RunDetection(settings, in);

    // The exports first: the scored pictures take the positions over.
    if (options.Exports.Wanted())
        WriteExports(options.Exports, result, out);

    // The scored branch moves data out of result; the plain one passes the recorded ellipses, with
    // the positions and edges when links are wanted and an empty NetworkLinks otherwise.
    if (scoredPictures)
        WriteScoredPictures(options, settings, result, out);
    else if (options.Pictures.Wanted())
        WriteDrawingPictures(options.Pictures, result.Ellipses, out,
                             options.Pictures.DrawLinks ? NetworkLinks{result.Positions, result.Edges} : NetworkLinks{});

    // Standard output carries an export or a picture: the report would corrupt it.
    if (options.Exports.ToStandardOutput() || options.Pictures.ToStandardOutput())
        return;
    // The radius of 0.0 stands for no truth and is not used as a radius: the basis is read below
    // only where a score exists.
    const ScoreBasis basis{settings.Truth ? settings.Truth->AlphaRadius : 0.0, options.TruthFile.value_or("")};
    if (options.Json) {
        nlohmann::ordered_json json = JsonReport(result, options.Explain);
        if (result.JudgementScore)
            json["score"] = ScoreJson(*result.JudgementScore, result.Judged, basis);
        // Follows the assignment of json["score"], which would replace the whole object and drop
        // these two keys if it came later.
        if (result.Borders) {
            json["score"]["borders"] = BordersJson(*result.Borders);
            json["score"]["false_boundaries"] = FalseBoundariesJson(result.Borders->False);
        }
        // A file name need not be valid UTF-8; it must not stop the report.
        out << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // The JSON object already holds the score, the borders and, with --explain, the details,
        // so the text lines below are skipped.
        return;
    }
    // The order from here on is the one the help promises: memo and boundary lines, score line,
    // border table, then one line per judged node.
    WriteTextReport(out, result);
    if (result.JudgementScore)
        out << ScoreLine(*result.JudgementScore) << '\n';
    if (result.Borders)
        WriteBorderTable(out, *result.Borders);
    if (options.Explain)
        WriteVerdictLines(out, result);
}
