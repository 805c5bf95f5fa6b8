#include "cli/TruthCommand.h"

#include "cli/CommandError.h"
#include "cli/IgnoredTailWarning.h"
#include "cli/NumberChecks.h"
#include "cli/PictureScenes.h"
#include "model/Errors.h"
#include "network/NodeFileReader.h"
#include "output/OutputPaths.h"
#include "truth/AlphaBoundary.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

std::vector<NodePosition> ReadNetwork(const TruthCommandOptions& options, std::istream& in, std::ostream& err)
{
    IgnoredTail tail;
    IgnoredTail* told = options.Verbose ? &tail : nullptr;
    std::vector<NodePosition> nodes;
    try {
        nodes = options.File == "-" ? ReadNodeStream(in, "(standard input)", told) : ReadNodeFile(options.File, told);
    } catch (const NodeFileError& error) {
        throw CommandError(options.File, error.what());
    }
    if (told)
        WarnOfIgnoredTail(err, options.File, tail, nodes.size());
    return nodes;
}

std::vector<bool> AlphaBoundaryFlags(const std::vector<NodePosition>& nodes, double radius)
{
    try {
        return AlphaBoundary(radius).Of(nodes);
    } catch (const std::invalid_argument& error) {
        throw CommandError("--radius", error.what());
    }
}

std::vector<int> FlaggedIds(const std::vector<bool>& flags)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            ids.push_back(static_cast<int>(i));
    return ids;
}

}  // namespace

CLI::App* AddTruthCommand(CLI::App& app, TruthCommandOptions& options)
{
    CLI::App* truth = app.add_subcommand(
        "truth", "List the alpha-boundary nodes of a node file: those on the circle of an empty disk of the radius");
    truth->add_option("FILE", options.File, "Node file to read, or - for standard input")->required();
    truth->add_option("--radius", options.Radius, "Radius of the empty disks in pixels; 4 times its square must be whole")
        ->check(ExactAlphaRadius())
        ->capture_default_str();
    truth->add_flag("--json", options.Json, "Print the result as one JSON object");
    truth->add_flag("--verbose", options.Verbose,
                    "Warn on standard error of what the node file holds after the pairs its count declares, "
                    "which is ignored");
    AddPictureOptions(*truth, options.Pictures, "every node with the alpha-boundary ringed");
    return truth;
}

void RunTruthCommand(const TruthCommandOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::vector<NamedFile> outputs;
    options.Pictures.AddOutputs(outputs);
    CheckOutputs({{"FILE", options.File}}, outputs);
    std::vector<NodePosition> nodes = ReadNetwork(options, in, err);
    const std::vector<bool> flags = AlphaBoundaryFlags(nodes, options.Radius);
    const std::vector<int> ids = FlaggedIds(flags);
    if (options.Pictures.Wanted()) {
        const PictureFrame frame = options.Pictures.Fit ? FrameAround(nodes) : WindowFrame();
        const ScoredScene scene = TruthScene(std::move(nodes), flags, {});
        WritePictures(
            options.Pictures, ScoredPictureSize(frame),
            [&](QPainter& painter) { PaintScoredPicture(painter, frame, scene); }, out);
    }
    // A picture on standard output: the report would corrupt it.
    if (options.Pictures.ToStandardOutput())
        return;
    if (options.Json) {
        const nlohmann::json report{
            {"file", options.File}, {"nodes", flags.size()}, {"radius", options.Radius}, {"alpha_boundary", ids}};
        // A file name need not be valid UTF-8: its bytes are replaced, as in detect's report.
        out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return;
    }
    out << "Alpha-boundary nodes (" << ids.size() << "):";
    for (const int id : ids)
        out << ' ' << id;
    out << '\n';
}
