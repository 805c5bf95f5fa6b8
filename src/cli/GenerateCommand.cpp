/*
 * Declares the "generate" command and carries it out: parsing fills the options, then
 * RunGenerateCommand checks them, makes the network in its field, finds the links if they are
 * wanted, and writes the files. Conflicts that show from the options alone are refused first, and
 * the links are computed before the first write, so a failure up to that point leaves no output.
 * One range serves the scene, the field's truth and the links, which keeps the three consistent.
 */
#include "cli/GenerateCommand.h"

#include "study/StudyError.h"
#include "cli/LinkOptions.h"
#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "cli/PathOption.h"
#include "cli/RunChoices.h"
#include "exports/CsvTables.h"
#include "generate/NodeFileWriter.h"
#include "output/AtomicFile.h"
#include "output/OutputPaths.h"
#include "study/LinksUnderModel.h"
#include "study/SceneLinks.h"
#include "truth/FieldTruthFile.h"

#include <ostream>
#include <utility>
#include <vector>

namespace {

// A scene file or a mask fixes the field, and every scene places its own obstacles.
void CheckSceneOptions(const GenerateCommandOptions& options, const std::optional<Scene>& scene)
{
    if (!scene)
        return;
    // A built-in scene is made at the size asked for, so --width 1000 passes with it while --holes
    // 3 is refused. With a mask or a scene file all three options are refused, because the field's
    // size is fixed too.
    const bool fixed = !options.Scene.Mask.empty() || !IsBuiltInSceneName(options.Scene.Scene);
    for (const std::string& given : options.FieldOptionsGiven) {
        if (given == "--holes")
            throw OptionConflict("--holes: the scene places its own obstacles; leave --holes out, or use --scene circles");
        if (fixed)
            throw OptionConflict(given + ": the field of a scene file or a mask is its own; leave " + given + " out");
    }
}

// Without -o the node file goes to standard output, as with "-o -".
std::string NodeFilePath(const GenerateCommandOptions& options)
{
    return options.OutputPath.value_or(std::string(StandardOutputPath));
}

// Every file is checked before the network is made: a large one takes a while.
void CheckFiles(const GenerateCommandOptions& options)
{
    // The node file is listed even when -o is absent, under the name for standard output, so the
    // check knows that standard output is already in use. The empty first argument says that the
    // command has no input files to compare with.
    std::vector<NamedFile> outputs{{"-o", NodeFilePath(options)}};
    AddNamedFile(outputs, "--truth", options.TruthPath);
    AddNamedFile(outputs, "--edges-csv", options.EdgesPath);
    CheckOutputs({}, outputs);
}

// The node file and the truth are geometric: a link model shapes only the links written.
void CheckLinkOptions(const GenerateCommandOptions& options)
{
    // Tests whether a link option was given, not what it was set to, so naming one without
    // --edges-csv is refused even if its value equals the default. The message repeats the option
    // that was used.
    if (options.LinkOptionGiven && !options.EdgesPath)
        throw OptionConflict(*options.LinkOptionGiven +
                             ": the node file and the truth are geometric, so the link model shapes only the links "
                             "written with --edges-csv; add --edges-csv FILE or leave " +
                             *options.LinkOptionGiven + " out");
}

}  // namespace

// The options are bound by reference, so `options` must outlive the parsing of `app`. The values
// already in it are the defaults that the help shows.
CLI::App* AddGenerateCommand(CLI::App& app, GenerateCommandOptions& options)
{
    GenerateOptions& network = options.Network;
    CLI::App* generate = app.add_subcommand(
        "generate", "Write a random network of whole-pixel positions as a node file; the same options give the same file");
    // Zero nodes are accepted here, although detection refuses an empty network because its
    // average degree is undefined.
    generate->add_option("--nodes", network.Nodes, "Number of nodes")->check(WholeAtLeast(0))->capture_default_str();
    generate->add_option("--width", network.Width, "Width of the area in pixels")->check(WholeAtLeast(1))->capture_default_str();
    generate->add_option("--height", network.Height, "Height of the area in pixels")->check(WholeAtLeast(1))->capture_default_str();
    generate
        ->add_option("--holes", network.Holes,
                     "Circular holes left without nodes, each of a random centre in the area and a random radius of " +
                         std::to_string(HoleRadiusMin) + " to " + std::to_string(HoleRadiusMax) + " pixels")
        ->check(WholeAtLeast(0))
        ->capture_default_str();
    // The seed goes through ParseSeed instead of a bound variable, so its default has to be given
    // to the help as text.
    generate
        ->add_option_function<std::string>(
            "--seed", [&network](const std::string& text) { network.Seed = ParseSeed("--seed", text); },
            "Seed of the random positions, 0 to 2^64 - 1")
        ->type_name("UINT64")
        ->default_str(std::to_string(network.Seed));
    AddPathOption(*generate, "-o,--output", options.OutputPath,
                  "Write the node file here instead of standard output (-); it is written whole or not at all");
    AddPathOption(*generate, "--truth", options.TruthPath,
                  "Also write the truth of the network as JSON: width, height, range, seed, every hole's centre and "
                  "radius, the node count and a digest of the positions; - for standard output when the node file "
                  "goes to a file");
    generate->add_option("--range", options.Range, "The range the truth file names, for its border band, and the links' range")
        ->check(PositiveFiniteDistance())
        ->capture_default_str();
    AddPathOption(*generate, "--edges-csv", options.EdgesPath,
                  "Also write the network's links (under --links at --range) as source,target CSV rows, which "
                  "detect --edges reads; - for standard output when the node file goes to a file");
    generate
        ->add_option("--scene", options.Scene.Scene,
                     "Place the nodes in a scene: a built-in one (circles, concave, many-small, corridors, "
                     "perturbed-grid, clusters, gradient, range-dip), made at --width x --height, or a scene file "
                     "(JSON) of its own field")
        ->type_name("NAME|FILE");
    generate
        ->add_option("--mask", options.Scene.Mask,
                     "A floor plan: a PNG image whose black pixels are obstacles; its size is the field's")
        ->type_name("PLAN.png");
    // Records which of these options appeared on the command line. The values alone can't tell,
    // since a default looks the same as the same number typed by the user, and CheckSceneOptions
    // must refuse only what was typed. The options have to be declared before this loop, as
    // get_option throws for an unknown name.
    for (const char* name : {"--width", "--height", "--holes"})
        generate->get_option(name)->each([&options, name](const std::string&) { options.FieldOptionsGiven.push_back(name); });
    // The shared link options get a further sentence in their help here, because in this command
    // they have no effect on the node file.
    CLI::Option* links = AddLinkOptions(*generate, options.Links, options.LinkOptionGiven);
    links->description(links->get_description() + "; it shapes only the links written, so it needs --edges-csv");
    generate->footer(R"(Examples:
  tarvolen-cli generate --nodes 1500 --holes 3 --seed 5 -o network.txt --truth truth.json
  tarvolen-cli generate --nodes 10000 --width 1000 --height 1000 --scene concave -o concave.txt --truth concave.json
  tarvolen-cli generate --nodes 2000 --mask plan.png -o plan.txt --truth plan.json)");
    return generate;
}

void RunGenerateCommand(const GenerateCommandOptions& options, std::ostream& out)
{
    CheckLinkOptions(options);
    CheckFiles(options);
    const GenerateOptions& o = options.Network;
    // The scene may be absent, in which case CheckSceneOptions lets every field option through. It
    // is needed twice more: to place the nodes and to settle the link model.
    const std::optional<Scene> scene = ChosenScene(options.Scene, o.Width, o.Height, options.Range, o.Nodes);
    CheckSceneOptions(options, scene);
    const FieldNetwork made = GenerateInField(o, scene, options.Range);
    // Refers into `made`, which therefore has to stay alive until the last file is written.
    const GeneratedNetwork& network = made.Network;
    const LinkModel model = LinkModelInScene(options.Links, scene);
    // Found before any file is written: a network over the memory budget leaves none.
    const std::vector<std::pair<int, int>> links =
        options.EdgesPath ? LinksUnderModel(network.Nodes, options.Range, model, "generate")
                          : std::vector<std::pair<int, int>>{};
    // The outputs are written one after another, each by its own call. If a later one fails, the
    // earlier ones have already been written.
    WriteOutputFile(
        NodeFilePath(options),
        [&](std::ostream& stream) { WriteNodeFile(stream, network.Nodes); }, out);
    if (options.TruthPath)
        WriteOutputFile(*options.TruthPath, FieldTruthText(made.Field, network.Nodes), out);
    if (options.EdgesPath)
        WriteOutputFile(*options.EdgesPath, [&](std::ostream& stream) { WriteEdgeCsv(stream, links); }, out);
}
