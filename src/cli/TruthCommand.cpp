#include "cli/TruthCommand.h"

#include "cli/CommandError.h"
#include "model/Errors.h"
#include "network/NodeFileReader.h"
#include "truth/AlphaBoundary.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

std::vector<NodePosition> ReadNetwork(const TruthCommandOptions& options, std::istream& in)
{
    try {
        return options.File == "-" ? ReadNodeStream(in, "(standard input)") : ReadNodeFile(options.File);
    } catch (const NodeFileError& error) {
        throw CommandError(options.File, error.what());
    }
}

std::vector<int> AlphaBoundaryIds(const std::vector<NodePosition>& nodes, double radius)
{
    std::vector<bool> flags;
    try {
        flags = AlphaBoundary(radius).Of(nodes);
    } catch (const std::invalid_argument& error) {
        throw CommandError("--radius", error.what());
    }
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
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    truth->add_flag("--json", options.Json, "Print the result as one JSON object");
    return truth;
}

void RunTruthCommand(const TruthCommandOptions& options, std::istream& in, std::ostream& out)
{
    const std::vector<NodePosition> nodes = ReadNetwork(options, in);
    const std::vector<int> ids = AlphaBoundaryIds(nodes, options.Radius);
    if (options.Json) {
        const nlohmann::json report{
            {"file", options.File}, {"nodes", nodes.size()}, {"radius", options.Radius}, {"alpha_boundary", ids}};
        out << report.dump() << '\n';
        return;
    }
    out << "Alpha-boundary nodes (" << ids.size() << "):";
    for (const int id : ids)
        out << ' ' << id;
    out << '\n';
}
