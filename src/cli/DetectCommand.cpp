#include "cli/DetectCommand.h"

#include "cli/ByteSize.h"
#include "cli/JsonReport.h"
#include "cli/PngPicture.h"
#include "cli/SvgPicture.h"
#include "cli/TextReport.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace {

// CLI11's own positive check lets "nan" through; a range must be a real distance.
const CLI::Validator PositiveFiniteNumber(
    [](std::string& text) -> std::string {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
            return "the range must be a positive number of pixels, not " + text;
        return "";
    },
    "POSITIVE");

const CLI::Validator ByteCount(
    [](std::string& text) -> std::string {
        if (!ParseByteSize(text))
            return "the memory limit must be a byte count, optionally with K, M or G, not " + text;
        return "";
    },
    "BYTES[K|M|G]");

constexpr const char* DetectFooter = R"(Output:
  By default the memo lines as the window shows them: the average degree,
  then "Click Point N" for every judged node, and a last line
  "Boundary nodes (K): ID ..." with the boundary ids ascending.
  --explain without --json adds one line per judged node after that:
  "Node N: degree D, cycle sets S:[A,B] ...; REASON; boundary|not boundary".
  --json prints one object instead: file, nodes, range, centres,
  average_degree, average_degree_text, boundary, and with --explain details.

Exit status: 0 done, 1 unreadable or empty network or over the memory
limit, 2 bad command line.)";

void AddReportOptions(CLI::App& detect, DetectCommandOptions& options)
{
    detect.add_flag("--json", options.Json, "Print the result as one JSON object");
    detect.add_flag("--explain", options.Explain,
                    "Also tell, for every judged node, its degree, its cycle sets and the reason for its verdict "
                    "(a \"details\" array with --json, one line per node without)");
    detect.add_option("--png", options.PngPath, "Save the drawing as a 500x500 PNG picture")->type_name("PATH");
    detect.add_option("--svg", options.SvgPath, "Save the drawing as a 500x500 SVG picture")->type_name("PATH");
}

void AddNetworkOptions(CLI::App& detect, DetectCommandOptions& options)
{
    DetectionSettings& settings = options.Settings;
    detect.add_option("--range", settings.Range, "Radio range in pixels: nodes closer than this are neighbours")
        ->check(PositiveFiniteNumber)
        ->capture_default_str();
    detect.add_option("--centres", settings.Centres, "How many nodes to judge, from id 0 up")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    detect
        .add_option_function<std::string>(
            "--memory-limit", [&settings](const std::string& text) { settings.MemoryLimit = ParseByteSize(text); },
            "Refuse networks whose neighbour arrays need more bytes than this (default: half the memory)")
        ->check(ByteCount);
}

}  // namespace

CLI::App* AddDetectCommand(CLI::App& app, DetectCommandOptions& options)
{
    CLI::App* detect = app.add_subcommand("detect", "Read a node file, find the neighbours and judge the boundary nodes");
    detect->add_option("FILE", options.Settings.File, "Node file to read, or - for standard input")->required();
    AddNetworkOptions(*detect, options);
    AddReportOptions(*detect, options);
    detect->footer(DetectFooter);
    return detect;
}

void RunDetectCommand(const DetectCommandOptions& options, std::istream& in, std::ostream& out)
{
    DetectionSettings settings = options.Settings;
    settings.KeepCycleSets = options.Explain;
    settings.KeepDrawing = !options.PngPath.empty() || !options.SvgPath.empty();
    const DetectionResult result = RunDetection(settings, in);

    if (!options.PngPath.empty())
        WritePngPicture(options.PngPath, result.Ellipses);
    if (!options.SvgPath.empty())
        WriteSvgPicture(options.SvgPath, result.Ellipses);

    if (options.Json) {
        // A file name need not be valid UTF-8; it must not stop the report.
        out << JsonReport(result, options.Explain).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
        return;
    }
    WriteTextReport(out, result);
    if (options.Explain)
        WriteVerdictLines(out, result);
}
