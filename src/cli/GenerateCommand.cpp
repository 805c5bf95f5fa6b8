#include "cli/GenerateCommand.h"

#include "cli/CommandError.h"
#include "cli/RunChoices.h"
#include "generate/GenerateError.h"
#include "generate/NetworkGenerator.h"
#include "generate/NodeFileWriter.h"
#include "output/AtomicFile.h"
#include "truth/FieldTruthFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace {

GeneratedNetwork Generate(const GenerateOptions& options)
{
    try {
        return GenerateNetworkWithHoles(options);
    } catch (const GenerateError& error) {
        throw CommandError("generate", error.what());
    }
}

void WriteToFile(const std::string& path, const std::vector<NodePosition>& positions)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw CommandError(path, std::string("cannot create the node file: ") + std::strerror(errno));
    WriteNodeFile(file, positions);
    file.close();
    if (!file)
        throw CommandError(path, "cannot write the node file");
}

}  // namespace

CLI::App* AddGenerateCommand(CLI::App& app, GenerateCommandOptions& options)
{
    GenerateOptions& network = options.Network;
    CLI::App* generate = app.add_subcommand(
        "generate", "Write a random network of whole-pixel positions as a node file; the same options give the same file");
    generate->add_option("--nodes", network.Nodes, "Number of nodes")->check(CLI::NonNegativeNumber)->capture_default_str();
    generate->add_option("--width", network.Width, "Width of the area in pixels")->check(CLI::PositiveNumber)->capture_default_str();
    generate->add_option("--height", network.Height, "Height of the area in pixels")->check(CLI::PositiveNumber)->capture_default_str();
    generate
        ->add_option("--holes", network.Holes,
                     "Circular holes left without nodes, each of a random centre in the area and a random radius of " +
                         std::to_string(HoleRadiusMin) + " to " + std::to_string(HoleRadiusMax) + " pixels")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    generate->add_option("--seed", network.Seed, "Seed of the random positions")->capture_default_str();
    generate->add_option("-o,--output", options.OutputPath, "Write the node file here instead of standard output")->type_name("PATH");
    generate
        ->add_option("--truth", options.TruthPath,
                     "Also write the truth of the network as JSON: width, height, range, seed, every hole's centre and "
                     "radius, the node count and a digest of the positions")
        ->type_name("PATH");
    generate->add_option("--range", options.Range, "The range the truth file names, for its border band")
        ->check(PositiveFiniteDistance())
        ->capture_default_str();
    return generate;
}

void RunGenerateCommand(const GenerateCommandOptions& options, std::ostream& out)
{
    const GeneratedNetwork network = Generate(options.Network);
    if (options.OutputPath.empty())
        WriteNodeFile(out, network.Nodes);
    else
        WriteToFile(options.OutputPath, network.Nodes);
    if (!options.TruthPath.empty()) {
        const GenerateOptions& o = options.Network;
        const FieldTruth field{o.Width, o.Height, options.Range, network.Holes, o.Seed};
        WriteOutputFile(options.TruthPath, FieldTruthText(field, network.Nodes), out);
    }
}
