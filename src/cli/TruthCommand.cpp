/*
 * Declares the truth subcommand and runs it: options are checked first, then the network is read,
 * each node is flagged, and the flags become pictures, a JSON object or a text line. The flag
 * vector, indexed by node, is what links these stages, and it outlives the node list, which is
 * handed over to the picture writer. Option and output checks come before reading, so a bad
 * combination fails without consuming standard input.
 */
#include "cli/TruthCommand.h"

#include "study/StudyError.h"
#include "cli/CommandWarnings.h"
#include "cli/LinkOptions.h"
#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "study/LinksUnderModel.h"
#include "study/NetworkTruth.h"
#include "study/PositionsInput.h"
#include "output/OutputPaths.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

std::vector<NodePosition> ReadNetwork(const TruthCommandOptions& options, std::istream& in, std::ostream& err)
{
    // The tail is requested and reported only with --verbose; the nodes returned are the same list
    // either way, and the warning goes to the error stream, apart from the report.
    IgnoredTail tail;
    std::vector<NodePosition> nodes = ReadPositions(options.File, in, options.Verbose ? &tail : nullptr);
    if (options.Verbose) {
        const std::string text = IgnoredTailText(tail, nodes.size());
        if (!text.empty())
            WarningsTo(err)(options.File, text);
    }
    return nodes;
}

std::vector<bool> RadiusFlags(const std::vector<NodePosition>& nodes, double radius)
{
    // An invalid_argument from the geometry is rethrown as a StudyError that names --radius, so
    // the user sees which option to change.
    try {
        return AlphaBoundaryFlags(nodes, radius);
    } catch (const std::invalid_argument& error) {
        throw StudyError("--radius", error.what());
    }
}

// The α-boundary is geometric: a link model could change only the links
// drawn, and links are drawn only in a picture.
void CheckLinkOptions(const TruthCommandOptions& options)
{
    // The picture options are checked first, so the test below deals only with a link option given
    // while no links are to be drawn.
    options.Pictures.CheckDrawLinks();
    if (options.LinkOptionGiven && !options.Pictures.DrawLinks)
        throw OptionConflict(*options.LinkOptionGiven +
                             ": the alpha-boundary is geometric, so the link model shapes only the links drawn with "
                             "--draw-links; add --draw-links or leave " +
                             *options.LinkOptionGiven + " out");
}

// The links the pictures draw: those under the model at the range --radius, none without --draw-links.
std::vector<std::pair<int, int>> DrawnLinks(const TruthCommandOptions& options, const std::vector<NodePosition>& nodes)
{
    // Returning early skips the link model altogether when no picture shows links.
    if (!options.Pictures.DrawLinks)
        return {};
    return LinksUnderModel(nodes, options.Radius, options.Links, options.File);
}

std::vector<int> FlaggedIds(const std::vector<bool>& flags)
{
    // A node's id is its position in the flags, so the ids come out ascending: flags false, true,
    // true give 1 and 2.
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
    // The rule on the radius in numbers: 2.5 fits, as 4 * 6.25 = 25, while 2.6 does not, as 4 *
    // 6.76 = 27.04.
    truth->add_option("--radius", options.Radius, "Radius of the empty disks in pixels; 4 times its square must be whole")
        ->check(ExactAlphaRadius())
        ->capture_default_str();
    truth->add_flag("--json", options.Json, "Print the result as one JSON object");
    truth->add_flag("--verbose", options.Verbose,
                    "Warn on standard error of what the node file holds after the pairs its count declares, "
                    "which is ignored");
    AddPictureOptions(*truth, options.Pictures, "every node with the alpha-boundary ringed",
                      "under --links at a range of --radius: in a study the alpha radius is the range");
    CLI::Option* links = AddLinkOptions(*truth, options.Links, options.LinkOptionGiven);
    // AddLinkOptions supplies the general description; the condition that holds for this
    // subcommand is appended to it.
    links->description(links->get_description() + "; it shapes only the links drawn, so it needs --draw-links");
    truth->footer(R"(Examples:
  tarvolen-cli truth network.txt --json
  tarvolen-cli truth network.txt --radius 20 --png truth.png --fit)");
    return truth;
}

void RunTruthCommand(const TruthCommandOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    CheckLinkOptions(options);
    std::vector<NamedFile> outputs;
    options.Pictures.AddOutputs(outputs);
    // The input is passed along with the outputs so that they can be checked against each other
    // before anything is read or written.
    CheckOutputs({{"FILE", options.File}}, outputs);
    std::vector<NodePosition> nodes = ReadNetwork(options, in, err);
    const std::vector<bool> flags = RadiusFlags(nodes, options.Radius);
    const std::vector<int> ids = FlaggedIds(flags);
    if (options.Pictures.Wanted()) {
        // The links need their own statement before the call below: that call moves nodes, and the
        // order in which arguments are evaluated is not fixed, so nodes could already be empty
        // when read.
        std::vector<std::pair<int, int>> links = DrawnLinks(options, nodes);
        WriteTruthPictures(options.Pictures, std::move(nodes), flags, out, std::move(links));
    }
    // A picture on standard output: the report would corrupt it.
    if (options.Pictures.ToStandardOutput())
        return;
    if (options.Json) {
        // The node count comes from flags because nodes may have been moved into the picture
        // writer. Each inner pair starts with a string, which makes the library build an object
        // and not an array.
        const nlohmann::json report{
            {"file", options.File}, {"nodes", flags.size()}, {"radius", options.Radius}, {"alpha_boundary", ids}};
        // A file name need not be valid UTF-8: its bytes are replaced, as in detect's report.
        out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return;
    }
    // The count is printed even when it is zero, giving "Alpha-boundary nodes (0):" with no ids
    // after it.
    out << "Alpha-boundary nodes (" << ids.size() << "):";
    for (const int id : ids)
        out << ' ' << id;
    out << '\n';
}
