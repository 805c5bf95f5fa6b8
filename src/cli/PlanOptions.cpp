/*
 * Binds the command-line options of a sweep plan to a SweepPlan, and maps faults found in the plan
 * back to the option that holds them. The Add functions keep references to the caller's plan,
 * scene and list, so these must outlive parsing. Once parsing has filled them, PlanInScene returns
 * a copy with the scene applied, and CheckPlanOptions throws if a plan cannot run.
 */
#include "cli/PlanOptions.h"

#include "cli/NumberChecks.h"
#include "cli/OptionConflict.h"
#include "cli/RunChoices.h"
#include "study/StudyError.h"

#include <stdexcept>

namespace {

// Runs inside CLI11's parsing, so a SweepPlanError is rethrown as a ValidationError, which CLI11
// treats as a bad command line. A fault of the grid as a whole is reported under --degrees too.
std::vector<double> ParseDegrees(const std::string& text)
{
    try {
        return ParseDegreeSteps(text);
    } catch (const SweepPlanError& error) {
        throw CLI::ValidationError(OptionOf(error.Field(), "--degrees"), error.what());
    }
}

}  // namespace

std::string OptionOf(PlanField field, const std::string& command)
{
    switch (field) {
    case PlanField::Degrees:
        return "--degrees";
    case PlanField::Seeds:
        return "--seeds";
    case PlanField::Nodes:
        return "--nodes";
    case PlanField::Holes:
        return "--holes";
    case PlanField::Range:
        return "--range";
    case PlanField::Grid:
        // The grid belongs to no single option, so it leaves the switch and takes the caller's
        // name.
        break;
    }
    return command;
}

CLI::Option* AddDegreesOption(CLI::App& command, SweepPlan& plan)
{
    return command
        .add_option_function<std::string>(
            "--degrees", [&plan](const std::string& text) { plan.Degrees = ParseDegrees(text); },
            "Target average degrees, FROM:TO:STEP, or such parts and single degrees comma-separated "
            "(6:30:2,45,80); each network's measured degree lies within 2% of its target")
        ->type_name("FROM:TO:STEP[,...]");
}

void AddFieldOptions(CLI::App& command, SweepPlan& plan, const std::string& seedsHelp,
                     std::vector<std::string>& fieldOptionsGiven)
{
    command.add_option("--seeds", plan.Seeds, seedsHelp)->check(WholeAtLeast(1))->capture_default_str();
    command.add_option("--nodes", plan.Nodes, "Nodes per network")->check(WholeBetween(2, 100000000))->capture_default_str();
    command.add_option("--holes", plan.Holes, "Holes per network")->check(WholeAtLeast(0))->capture_default_str();
    // Parsing only asks for a positive finite number: 2.5 gives 4 * 6.25 = 25 and is fine, while
    // 2.3 gives 21.16, passes here and is left to CheckPlanOptions.
    command.add_option("--range", plan.Range, "Radio range in pixels; also the alpha radius, so 4 times its square must be whole")
        ->check(PositiveFiniteDistance())
        ->capture_default_str();
    // The callback runs only for an option that was given, so a typed value equal to the default
    // still counts as given.
    for (const char* name : {"--nodes", "--holes"})
        command.get_option(name)->each([&fieldOptionsGiven, name](const std::string&) { fieldOptionsGiven.push_back(name); });
}

void AddSceneOptions(CLI::App& command, SceneRequest& scene, const std::string& who)
{
    command
        .add_option("--scene", scene.Scene,
                    "Place the networks in a scene: a built-in one (circles, concave, many-small, corridors, "
                    "perturbed-grid, clusters, gradient, range-dip), which scales with the field and keeps --nodes, "
                    "or a scene file (JSON), whose field is fixed, so " + who + " chooses the node count")
        ->type_name("NAME|FILE");
    command
        .add_option("--mask", scene.Mask,
                    "A floor plan: a PNG image whose black pixels are obstacles; its field is fixed, so " + who +
                        " chooses the node count")
        ->type_name("PLAN.png");
}

SweepPlan PlanInScene(const SweepPlan& given, const SceneRequest& scene, const std::vector<std::string>& fieldOptionsGiven,
                      const std::string& command, const std::string& who)
{
    SweepPlan plan = given;
    if (scene.IsPlain())
        return plan;
    try {
        plan.Field = ChosenSweepScene(scene);
    } catch (const StudyError&) {
        // Passes unchanged, keeping its own subject; the handler below would put it under
        // `command`.
        throw;
    } catch (const std::runtime_error& error) {
        throw StudyError(command, error.what());
    }
    // AddFieldOptions records only --holes and --nodes, so whatever is not --holes here is
    // --nodes. Another recorded name would need its own test.
    for (const std::string& option : fieldOptionsGiven) {
        if (option == "--holes")
            throw OptionConflict("--holes: the scene places its own obstacles; leave --holes out, or use --scene circles");
        if (plan.Field.Fixed)
            throw OptionConflict("--nodes: the field of a scene file or a mask is fixed, so " + who +
                                 " chooses the node count; leave --nodes out");
    }
    // A given --holes has already thrown, so this clears the plan's default count.
    plan.Holes = 0;
    return plan;
}

void CheckPlanOptions(const SweepPlan& plan, const std::string& command)
{
    try {
        CheckSweepPlan(plan);
    } catch (const SweepPlanError& error) {
        if (error.Field() == PlanField::Range)
            throw OptionConflict("--range: " + std::string(error.what()));
        throw StudyError(OptionOf(error.Field(), command), error.what());
    }
}
