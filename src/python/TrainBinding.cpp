/*
 * Fits a hop-profile model with Python's arguments and returns the model as text. The binding
 * packs the arguments into a TrainArguments, CheckedPlan turns that into a HopProfileFitPlan or
 * raises a Python error naming the bad argument, and Train runs the fit through RunTelling. The
 * steps in CheckedPlan depend on their order, since the scene's placing reads the further
 * conditions and the seeds' check reads the plan. The stop and the stored exception are shared by
 * the fit and its progress callback for one call.
 */
#include "python/TrainBinding.h"

#include "python/OpenOptions.h"
#include "python/PlanArguments.h"
#include "study/HopProfileFit.h"
#include "study/SceneChoice.h"

#include <pybind11/stl.h>

#include <stdexcept>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

double RidgeOf(double ridge)
{
    // The isfinite test is needed beside the comparison: NaN <= 0 is false, so NaN would pass, and
    // so would infinity.
    if (!std::isfinite(ridge) || ridge <= 0)
        throw py::value_error("ridge: it must be a positive number, not " + py::repr(py::float_(ridge)).cast<std::string>());
    return ridge;
}

// os.fspath returns a str unchanged, asks a path object for its text, and raises TypeError for
// anything else.
std::string PathText(const py::object& path) { return py::str(py::module_::import("os").attr("fspath")(path)); }

bool IsPath(const py::object& value) { return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__"); }

// How the notes' command line names a fixed scene: its file and its floor
// plan as given; neither for a scene given as a dict, which no command line repeats.
void NameTheSceneFiles(HopProfileFitPlan& fit, const py::object& scene, const py::object& mask)
{
    if (!fit.Networks.Field.Fixed || py::isinstance<py::dict>(scene))
        return;
    // A built-in scene's name is a str and so passes IsPath, but it is no file. IsPath comes first
    // because PathText raises for a value that is not a path.
    if (!scene.is_none() && IsPath(scene) && !IsBuiltInSceneName(PathText(scene)))
        fit.SceneFile = PathText(scene);
    if (!mask.is_none())
        fit.MaskFile = PathText(mask);
}

// The further conditions, each "LINKS@SCENE"; a bare string is refused
// rather than read as a sequence of its characters.
std::vector<FitCondition> AlsoOf(const py::object& also)
{
    if (also.is_none())
        return {};
    if (py::isinstance<py::str>(also) || !py::isinstance<py::sequence>(also))
        throw py::type_error("also: expected a sequence of \"LINKS@SCENE\" strings, not " +
                             py::str(py::type::of(also).attr("__name__")).cast<std::string>());
    std::vector<FitCondition> conditions;
    for (const py::handle item : also) {
        if (!py::isinstance<py::str>(item))
            throw py::type_error("also: expected \"LINKS@SCENE\" strings, not " +
                                 py::str(py::type::of(item).attr("__name__")).cast<std::string>());
        try {
            // ParseFitCondition's error is raised again with "also: " in front, so the caller sees
            // which argument it concerns.
            conditions.push_back(ParseFitCondition(item.cast<std::string>()));
        } catch (const std::invalid_argument& error) {
            throw py::value_error(std::string("also: ") + error.what());
        }
    }
    return conditions;
}

// BindTrain fills this by position, so a new or moved field needs the same change there. Its
// Python objects need the GIL whenever it is copied or destroyed.
struct TrainArguments {
    py::object Degrees;
    int Seeds = 8;
    py::object FirstSeed;
    std::optional<int> Nodes;
    std::optional<int> Holes;
    double Range = OpenCommRange;
    std::string Links;
    py::object LinkSeed;
    py::object Scene;
    py::object Mask;
    py::object Also;
    double Ridge = 1.0;
    double NearLabel = 0.0;
    int Threads = 0;
    TreeBoosting Boosting;
    int TreeSample = 8;
    int Spheres = 3;
};

// Returns the settings unchanged once CheckTreeBoosting accepts them, so the check can stand
// inside an assignment.
TreeBoosting BoostingOf(const TreeBoosting& boosting)
{
    try {
        CheckTreeBoosting(boosting);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(error.what());
    }
    return boosting;
}

// The plan of the fit from the module's arguments, refused before any network if it cannot be fitted.
HopProfileFitPlan CheckedPlan(const TrainArguments& a)
{
    HopProfileFitPlan fit;
    // A reference, not a copy: what is written to plan goes into the fit itself.
    SweepPlan& plan = fit.Networks;
    plan.Degrees = DegreesOf(a.Degrees);
    plan.Seeds = a.Seeds;
    plan.Nodes = a.Nodes.value_or(plan.Nodes);
    plan.Holes = a.Holes.value_or(plan.Holes);
    plan.Range = a.Range;
    plan.Links = LinksOf(a.Links, a.LinkSeed);
    // Read before the scene is placed, since the arguments to PlaceInScene depend on whether there
    // are further conditions and whether one is in circles.
    fit.Also = AlsoOf(a.Also);
    // The further conditions' networks take nodes, and in circles holes,
    // whatever the fit's own scene: it does not refuse them then.
    const int holes = plan.Holes;
    PlaceInScene(plan, a.Scene, a.Mask, fit.Also.empty() ? a.Nodes : std::nullopt,
                 fit.AlsoInCircles() ? std::nullopt : a.Holes, "the fit");
    // Puts back the count from before PlaceInScene, which may change it for the fit's own scene.
    plan.Holes = holes;
    CheckPlanArguments(plan, a.Threads, "train");
    fit.FirstSeed = SeedOf(a.FirstSeed, "first_seed");
    // The last seed is FirstSeed + Seeds - 1. Subtracting from the maximum avoids a sum that would
    // wrap: with 8 seeds the largest first seed allowed is 2^64 - 8, whose last seed is 2^64 - 1.
    // Seeds must be at least 1 for the cast to make sense.
    if (fit.FirstSeed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(plan.Seeds - 1))
        throw py::value_error("first_seed: the seeds " + std::to_string(fit.FirstSeed) + " onwards, " +
                              std::to_string(plan.Seeds) + " of them, would pass " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max()));
    fit.Ridge = RidgeOf(a.Ridge);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(a.NearLabel >= 0.0 && a.NearLabel <= 1.0))
        throw py::value_error("near_label: it must be from 0 to 1, not " +
                              py::repr(py::float_(a.NearLabel)).cast<std::string>());
    fit.NearLabel = a.NearLabel;
    fit.Threads = a.Threads;
    fit.Boosting = BoostingOf(a.Boosting);
    if (a.TreeSample < 1)
        throw py::value_error("tree_sample: it must be at least 1 (every node), not " + std::to_string(a.TreeSample));
    fit.TreeSample = a.TreeSample;
    if (a.Spheres != 2 && a.Spheres != 3)
        throw py::value_error("spheres: it must be 2 or 3, not " + std::to_string(a.Spheres));
    // Anything but 2 becomes Three here, so the test above must change along with this line if
    // another count is allowed.
    fit.Spheres = a.Spheres == 2 ? HopProfileSpheres::Two : HopProfileSpheres::Three;
    NameTheSceneFiles(fit, a.Scene, a.Mask);
    return fit;
}

// The fit writes a std::string, and the Python str is made from it on return, after RunTelling has
// finished.
py::str Train(const TrainArguments& arguments, const py::object& progress)
{
    const HopProfileFitPlan plan = CheckedPlan(arguments);
    SweepStop stop;
    auto told = std::make_shared<py::object>(progress);
    std::exception_ptr raised;
    const SweepProgress tell = ProgressOf(told, stop, raised);
    std::string text;
    RunTelling(stop, raised, [&] { text = HopProfileModelText(FitHopProfile(plan, tell, &stop)); });
    return text;
}

}  // namespace

void BindTrain(py::module_& module)
{
    module.def(
        "_train",
        [](const py::object& degrees, int seeds, const py::object& firstSeed, std::optional<int> nodes,
           std::optional<int> holes, double range, const std::string& links, const py::object& linkSeed,
           const py::object& scene, const py::object& mask, const py::object& also, double ridge, double nearLabel,
           int threads, int trees, int depth, double learningRate, int treeSample, int spheres,
           const py::object& progress) {
            // The three settings are assigned by name, so any other field of TreeBoosting keeps
            // its default.
            TreeBoosting boosting;
            boosting.Trees = trees;
            boosting.Depth = depth;
            boosting.LearningRate = learningRate;
            return Train({degrees, seeds, firstSeed, nodes, holes, range, links, linkSeed, scene, mask, also, ridge,
                          nearLabel, threads, boosting, treeSample, spheres},
                         progress);
        },
        py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("first_seed"), py::arg("nodes"), py::arg("holes"),
        py::arg("range"), py::arg("links"), py::arg("link_seed"), py::arg("scene"), py::arg("mask"), py::arg("also"),
        py::arg("ridge"), py::arg("near_label"), py::arg("threads"), py::arg("trees"), py::arg("depth"),
        py::arg("learning_rate"), py::arg("tree_sample"), py::arg("spheres"), py::arg("progress"),
        "The fitted model's text; see tarvolen.train.");
}
