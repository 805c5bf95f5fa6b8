/*
 * Declares the train command and runs it. Parsing stores the choices in a fit plan whose networks
 * are described by a sweep plan; running it applies the scene, checks the plan, the seeds and the
 * output path, and hands the plan to the fit. The fit reports finished networks through a callback
 * and can be stopped with Ctrl-C. The model is written only after the fit has returned, so a
 * stopped or failed fit leaves the output file alone.
 */
#include "cli/TrainCommand.h"

#include "cli/InterruptStop.h"
#include "cli/LinkOptions.h"
#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "cli/PlanOptions.h"
#include "cli/ProgressLine.h"
#include "cli/RunChoices.h"
#include "output/AtomicFile.h"
#include "output/OutputError.h"
#include "output/OutputPaths.h"
#include "study/StudyError.h"
#include "study/SweepPlanCheck.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace {

constexpr const char* TrainFooter = R"(Examples:
  tarvolen-cli train -o hop-profile.model
  tarvolen-cli train --degrees 6:30:4 --seeds 2 --nodes 4000 -o quick.model
  tarvolen-cli train --degrees 8:20:4 --scene concave --links qudg:0.7 -o concave.model
  tarvolen-cli train --also qudg:0.7@circles,udg@many-small -o mixed.model
  tarvolen-cli detect network.txt --detector hop-profile:hop-profile.model

The defaults fit a linear model, without trees, in the plain field under
udg; the built-in model also has further conditions and trees, and the
command that fits it again is in docs/detectors.md. The networks are those
a sweep of the same options would make, but of the seeds --first-seed
onwards, so that a sweep's seeds 1 .. 20 are not trained on.
The model file's comment lines tell how it was fitted, with the command
that fits it again: the same options give the same file, byte for byte,
whatever --threads. Ctrl-C stops the fit once the networks being made are
done (once all are made, within the pass over the rows under way), and no
model is written.)";

// Accepts what PositiveFinite accepts, so zero, negative numbers, infinity and "nan" are refused.
// In CLI11 an empty string from the check means valid and any other text is the error. The
// validator is built once, on first use, and shared.
const CLI::Validator& PositiveFiniteNumber()
{
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            return PositiveFinite(text) ? std::string() : "it must be a positive number, not " + text;
        },
        "POSITIVE");
    return validator;
}

// The lower bound comes from PositiveFinite, which gives nothing for 0, and the upper one is
// tested here: "0.1" and "1" pass, "0" and "1.5" do not.
const CLI::Validator& LearningRate()
{
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            const std::optional<double> rate = PositiveFinite(text);
            return rate && *rate <= 1.0 ? std::string() : "it must be above 0 and at most 1, not " + text;
        },
        "RATE");
    return validator;
}

// Reads the number itself because 0 is allowed here, which PositiveFinite would refuse.
const CLI::Validator& FromZeroToOne()
{
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be the number: "0.5x" stops at the x and is refused. A text read
            // as "nan" gets past this line but fails both comparisons of the next.
            const bool read = error == std::errc() && end == text.data() + text.size();
            const bool within = read && value >= 0.0 && value <= 1.0;
            return within ? std::string() : "it must be a number from 0 to 1, not " + text;
        },
        "0..1");
    return validator;
}

// The names of the files the command reads: a scene file and a floor plan,
// which the model may not overwrite.
std::vector<NamedFile> Inputs(const SceneRequest& scene)
{
    // A built-in scene's name is not a file and is left out, so a model file may carry the same
    // name.
    std::vector<NamedFile> inputs;
    if (!scene.Scene.empty() && !IsBuiltInSceneName(scene.Scene))
        inputs.push_back({"--scene", scene.Scene});
    if (!scene.Mask.empty())
        inputs.push_back({"--mask", scene.Mask});
    return inputs;
}

// Turns the parser's std::invalid_argument into CLI11's own error, so that a bad condition is
// reported as a mistake in --also on the command line.
FitCondition AlsoCondition(const std::string& text)
{
    try {
        return ParseFitCondition(text);
    } catch (const std::invalid_argument& error) {
        throw CLI::ValidationError("--also", error.what());
    }
}

// Keeps the last seed, FirstSeed + Seeds - 1, within 64 bits. The test subtracts from the maximum
// because the sum itself could wrap round: with 20 seeds the highest first seed accepted is
// 18446744073709551596.
void CheckSeeds(const HopProfileFitPlan& fit)
{
    const auto last = static_cast<std::uint64_t>(fit.Networks.Seeds - 1);
    if (fit.FirstSeed > std::numeric_limits<std::uint64_t>::max() - last)
        throw OptionConflict("--first-seed: the seeds " + std::to_string(fit.FirstSeed) + " onwards, " +
                             std::to_string(fit.Networks.Seeds) + " of them, would pass " +
                             std::to_string(std::numeric_limits<std::uint64_t>::max()));
}

// The plan as the command line gives it, in its scene, with the files that name the scene for the notes.
HopProfileFitPlan PlanOf(const TrainCommandOptions& options)
{
    HopProfileFitPlan fit = options.Fit;
    // The further conditions' networks take --nodes, and in circles --holes,
    // whatever the fit's own scene: it does not refuse them then.
    std::vector<std::string> refused;
    // Takes out the options that the further conditions still use. A given --nodes is dropped from
    // the list as soon as there is any --also, and --holes only if one of them is in circles; what
    // remains is passed on for the scene to refuse.
    for (const std::string& option : options.FieldOptionsGiven)
        if (!(option == "--nodes" && !fit.Also.empty()) && !(option == "--holes" && fit.AlsoInCircles()))
            refused.push_back(option);
    fit.Networks = PlanInScene(options.Fit.Networks, options.Scene, refused, "train", "the fit");
    // Puts the hole count of the command line back whatever the scene made of it, since conditions
    // in circles still need it.
    fit.Networks.Holes = options.Fit.Networks.Holes;
    // The file names are kept only when the scene has a fixed field, and a built-in scene has no
    // file to name.
    if (fit.Networks.Field.Fixed) {
        if (!options.Scene.Scene.empty() && !IsBuiltInSceneName(options.Scene.Scene))
            fit.SceneFile = options.Scene.Scene;
        fit.MaskFile = options.Scene.Mask;
    }
    // Checks the plan as the scene left it, not as it was typed, and before the seed check, which
    // computes with the plan's number of seeds.
    CheckPlanOptions(fit.Networks, "train");
    CheckSeeds(fit);
    return fit;
}

// Three decimals, rounded: 0.98765 is told as 0.988.
std::string F1Text(double f1)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", f1);
    return text;
}

}  // namespace

// The callbacks and bound fields refer to options, so it must stay alive until the command line
// has been parsed.
CLI::App* AddTrainCommand(CLI::App& app, TrainCommandOptions& options)
{
    HopProfileFitPlan& fit = options.Fit;
    SweepPlan& plan = fit.Networks;
    // Set before parsing, so the defaults hold unless --degrees or --seeds replaces them. The
    // default text shown in the help is the same constant that is parsed here.
    plan.Degrees = ParseDegreeSteps(DefaultTrainDegrees);
    plan.Seeds = DefaultTrainSeeds;
    CLI::App* train = app.add_subcommand(
        "train", "Fit a hop-profile model on generated networks against their exact truth, and write its file");
    AddDegreesOption(*train, plan)->default_str(DefaultTrainDegrees);
    AddFieldOptions(*train, plan, "Networks per degree, of the seeds --first-seed onwards", options.FieldOptionsGiven);
    train
        ->add_option_function<std::string>(
            "--first-seed", [&fit](const std::string& text) { fit.FirstSeed = ParseSeed("--first-seed", text); },
            "The first network seed: the networks of each degree are of the seeds FIRST .. FIRST + N - 1")
        ->type_name("UINT64")
        ->default_str(std::to_string(fit.FirstSeed));
    AddLinkOptions(*train, plan.Links);
    AddSceneOptions(*train, options.Scene, "the fit");
    train
        ->add_option_function<std::vector<std::string>>(
            "--also",
            [&fit](const std::vector<std::string>& texts) {
                // Empties the list first, so the conditions are those of this call alone, in the
                // order given.
                fit.Also.clear();
                for (const std::string& text : texts)
                    fit.Also.push_back(AlsoCondition(text));
            },
            "Further conditions to fit on, each with the same degrees and seeds: LINKS@SCENE, a link model in a "
            "built-in scene, which keeps --nodes (circles: the plain field with --holes) whatever the fit's own "
            "scene, comma-separated")
        ->delimiter(',')
        ->type_name("LINKS@SCENE,...");
    train->add_option("--ridge", fit.Ridge, "The ridge penalty on the model's standardised weights (not its intercept)")
        ->check(PositiveFiniteNumber())
        ->capture_default_str();
    train->add_option("--near-label", fit.NearLabel,
                      "What a node beside the boundary (in T+, not in T), whose flag the score accepts, is fitted "
                      "to: from 0, as a node off the boundary, to 1, as a boundary node")
        ->check(FromZeroToOne())
        ->capture_default_str();
    train->add_option("--trees", fit.Boosting.Trees,
                      "Regression trees grown on top of the logistic regression, boosting its logit (0: none)")
        ->check(WholeBetween(0, 4096))
        ->capture_default_str();
    train->add_option("--depth", fit.Boosting.Depth, "Levels of splits a tree at most")
        ->check(WholeBetween(1, 8))
        ->capture_default_str();
    train->add_option("--learning-rate", fit.Boosting.LearningRate, "What each tree's leaves are shrunk by: above 0, at most 1")
        ->check(LearningRate())
        ->capture_default_str();
    train->add_option("--tree-sample", fit.TreeSample, "The trees are grown on every Nth node of each network")
        ->check(WholeBetween(1, 1000))
        ->capture_default_str();
    // The range check lets only 2 and 3 through, which is why the callback can treat everything
    // but 2 as three spheres.
    train
        ->add_option_function<int>(
            "--spheres",
            [&fit](int spheres) { fit.Spheres = spheres == 2 ? HopProfileSpheres::Two : HopProfileSpheres::Three; },
            "How deep each node's search goes: 3 (the default) also weighs the third sphere's components and links; "
            "2 leaves them out, for a model that judges faster")
        ->check(WholeBetween(2, 3))
        ->default_str("3");
    train->add_option("--threads", fit.Threads, "Threads to share the networks and the fit among (0: every core)")
        ->check(WholeBetween(0, MostThreads))
        ->capture_default_str();
    train->add_option("-o,--output", options.OutputPath,
                      "The model file, written whole or not at all; - for standard output")
        ->required()
        ->type_name("FILE");
    train->footer(TrainFooter);
    return train;
}

// Fits the model, writes it and tells the result. Failures of the fit arrive as StudyError, and an
// interrupt as CommandInterrupted.
void RunTrainCommand(const TrainCommandOptions& options, std::ostream& out, std::ostream& err)
{
    const HopProfileFitPlan fit = PlanOf(options);
    // Done before the fit, so that a long run does not end with an output path that would
    // overwrite the scene or mask file.
    CheckOutputs(Inputs(options.Scene), {{"--output", options.OutputPath}});
    ProgressLine progress(err, "train");
    std::size_t done = 0;
    // Each further condition repeats all degrees and seeds: 7 degrees, 2 seeds and one --also
    // condition make 7 * 2 * (1 + 1) = 28 networks.
    const std::size_t total =
        fit.Networks.Degrees.size() * static_cast<std::size_t>(fit.Networks.Seeds) * (1 + fit.Also.size());
    // The second number of the callback is ignored and the total from above is used, so the
    // progress line and the interrupt message agree. The count is kept even when no progress is
    // shown.
    const FitProgress told = [&](std::size_t networks, std::size_t) {
        done = networks;
        if (options.Progress)
            progress.Tell(networks, total);
    };
    HopProfileFitResult result;
    try {
        // Must be declared before onCtrlC: locals are destroyed in reverse order, so the flag
        // outlives the handler that sets it.
        SweepStop stop;
        const InterruptStop onCtrlC(stop);
        result = FitHopProfileModel(fit, told, &stop);
    } catch (const SweepStopped&) {
        // Ends the open progress line, so that the error message starts on a line of its own.
        if (options.Progress && done > 0)
            err << '\n';
        throw CommandInterrupted("interrupted: " + std::to_string(done) + " of " + std::to_string(total) +
                                 " networks done; no model was written");
    } catch (const StudyError&) {
        // Passed on as it is, ahead of the handlers that would put the command's name in front.
        throw;
    } catch (const std::runtime_error& error) {
        throw StudyError("train", error.what());
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument is a logic error and not a std::runtime_error, so it needs this
        // handler of its own.
        throw StudyError("train", error.what());
    }
    const bool toStandardOutput = options.OutputPath == StandardOutputPath;
    WriteOutputFile(options.OutputPath, HopProfileModelText(result.Model), out);
    // When the model itself goes to standard output, the closing message moves to the error
    // stream, or it would end up in the model's text.
    std::ostream& tell = toStandardOutput ? err : out;
    tell << "Fitted hop-profile model on " << result.Networks << " networks (" << result.Nodes << " nodes); training F1 "
         << F1Text(result.TrainingF1) << "; written to "
         << (toStandardOutput ? std::string("standard output") : options.OutputPath) << '\n';
}
