#include "python/TrainBinding.h"

#include "python/OpenOptions.h"
#include "python/PlanArguments.h"
#include "study/HopProfileFit.h"
#include "study/SceneChoice.h"

#include <pybind11/stl.h>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace py = pybind11;

namespace {

double RidgeOf(double ridge)
{
    if (!std::isfinite(ridge) || ridge <= 0)
        throw py::value_error("ridge: it must be a positive number, not " + py::repr(py::float_(ridge)).cast<std::string>());
    return ridge;
}

std::string PathText(const py::object& path) { return py::str(py::module_::import("os").attr("fspath")(path)); }

bool IsPath(const py::object& value) { return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__"); }

// How the notes' command line names a fixed scene: its file and its floor
// plan as given; neither for a scene given as a dict, which no command line repeats.
void NameTheSceneFiles(HopProfileFitPlan& fit, const py::object& scene, const py::object& mask)
{
    if (!fit.Networks.Field.Fixed || py::isinstance<py::dict>(scene))
        return;
    if (!scene.is_none() && IsPath(scene) && !IsBuiltInSceneName(PathText(scene)))
        fit.SceneFile = PathText(scene);
    if (!mask.is_none())
        fit.MaskFile = PathText(mask);
}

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
    double Ridge = 1.0;
    int Threads = 0;
};

// The plan of the fit from the module's arguments, refused before any network if it cannot be fitted.
HopProfileFitPlan CheckedPlan(const TrainArguments& a)
{
    HopProfileFitPlan fit;
    SweepPlan& plan = fit.Networks;
    plan.Degrees = DegreesOf(a.Degrees);
    plan.Seeds = a.Seeds;
    plan.Nodes = a.Nodes.value_or(plan.Nodes);
    plan.Holes = a.Holes.value_or(plan.Holes);
    plan.Range = a.Range;
    plan.Links = LinksOf(a.Links, a.LinkSeed);
    PlaceInScene(plan, a.Scene, a.Mask, a.Nodes, a.Holes, "the fit");
    CheckPlanArguments(plan, a.Threads, "train");
    fit.FirstSeed = SeedOf(a.FirstSeed, "first_seed");
    if (fit.FirstSeed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(plan.Seeds - 1))
        throw py::value_error("first_seed: the seeds " + std::to_string(fit.FirstSeed) + " onwards, " +
                              std::to_string(plan.Seeds) + " of them, would pass " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max()));
    fit.Ridge = RidgeOf(a.Ridge);
    fit.Threads = a.Threads;
    NameTheSceneFiles(fit, a.Scene, a.Mask);
    return fit;
}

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
           const py::object& scene, const py::object& mask, double ridge, int threads, const py::object& progress) {
            return Train({degrees, seeds, firstSeed, nodes, holes, range, links, linkSeed, scene, mask, ridge, threads},
                         progress);
        },
        py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("first_seed"), py::arg("nodes"), py::arg("holes"),
        py::arg("range"), py::arg("links"), py::arg("link_seed"), py::arg("scene"), py::arg("mask"), py::arg("ridge"),
        py::arg("threads"), py::arg("progress"), "The fitted model's text; see tarvolen.train.");
}
