/*
 * Turns the Python arguments of a plan of generated networks into plan values, and runs the work
 * with its progress reported and Ctrl-C heard. A SweepPlanError leaves here as a ValueError with
 * the argument's name in front. ProgressOf and RunTelling work as a pair on the same `stop` and
 * `raised`: the callback stores what Python raised and requests the stop, and RunTelling throws it
 * again on the calling side. The callback holds both by reference, so they must outlive it.
 */
#include "python/PlanArguments.h"

#include "python/InterruptibleWork.h"
#include "python/SceneArgument.h"
#include "study/SweepPlanCheck.h"

#include <string>

namespace py = pybind11;

namespace {

// The plan's fields as the module's arguments name them; `work` for the grid as a whole.
std::string ArgumentOf(PlanField field, const std::string& work)
{
    // Grid leaves the switch for the return below: with `work` "sweep" its message starts "sweep:
    // ".
    switch (field) {
    case PlanField::Degrees:
        return "degrees";
    case PlanField::Seeds:
        return "seeds";
    case PlanField::Nodes:
        return "nodes";
    case PlanField::Holes:
        return "holes";
    case PlanField::Range:
        return "range";
    case PlanField::Grid:
        break;
    }
    return work;
}

py::value_error PlanValueError(const SweepPlanError& error, const std::string& work)
{
    return py::value_error(ArgumentOf(error.Field(), work) + ": " + error.what());
}

}  // namespace

std::vector<double> DegreesOf(const py::handle& degrees)
{
    try {
        // The string test comes first because a str is iterable too and would otherwise be read
        // one character at a time.
        if (py::isinstance<py::str>(degrees))
            return ParseDegreeSteps(degrees.cast<std::string>());
        if (!py::isinstance<py::iterable>(degrees))
            return {py::float_(py::reinterpret_borrow<py::object>(degrees)).cast<double>()};
        // A length is checked before any element is read. A generator has none, so the loop checks
        // the count before each append.
        if (py::hasattr(degrees, "__len__"))
            CheckDegreeCount(py::len(degrees));
        std::vector<double> values;
        for (const py::handle degree : degrees) {
            CheckDegreeCount(values.size() + 1);
            values.push_back(py::float_(py::reinterpret_borrow<py::object>(degree)).cast<double>());
        }
        return values;
    } catch (const SweepPlanError& error) {
        throw PlanValueError(error, "degrees");
    }
}

void CheckPlanArguments(const SweepPlan& plan, int threads, const std::string& work)
{
    try {
        CheckSweepPlan(plan);
    } catch (const SweepPlanError& error) {
        throw PlanValueError(error, work);
    }
    if (threads < 0)
        throw py::value_error("threads: it must be at least 0, not " + std::to_string(threads));
    if (threads > MostPythonThreads)
        throw py::value_error("threads: it must be at most " + std::to_string(MostPythonThreads));
}

void PlaceInScene(SweepPlan& plan, const py::object& scene, const py::object& mask, const std::optional<int>& nodes,
                  const std::optional<int>& holes, const std::string& who)
{
    // The field is set before the checks because they read it; on a ValueError the plan has
    // already changed.
    plan.Field = SweepSceneArgument(scene, mask);
    if (plan.Field.IsPlain())
        return;
    if (holes)
        throw py::value_error("holes: the scene places its own obstacles; leave holes out, or use scene=\"circles\"");
    if (nodes && plan.Field.Fixed)
        throw py::value_error("nodes: the field of a scene file or a mask is fixed, so " + who +
                              " chooses the node count; leave nodes out");
    // No generated holes may be added to the scene's own obstacles.
    plan.Holes = 0;
}

SweepProgress ProgressOf(const std::shared_ptr<py::object>& progress, SweepStop& stop, std::exception_ptr& raised)
{
    if (progress->is_none())
        return {};
    if (!PyCallable_Check(progress->ptr()))
        throw py::type_error("progress must be callable, True or None, not " + py::repr(*progress).cast<std::string>());
    // The work tells its progress one network at a time, so `raised` needs no lock of its own.
    return [progress, &stop, &raised](std::size_t done, std::size_t total) {
        // Checked before the GIL is taken, so calls after a failure never reach Python.
        if (raised)
            return;
        py::gil_scoped_acquire gil;
        try {
            (*progress)(done, total);
        } catch (...) {
            raised = std::current_exception();
            stop.Request();
            throw;
        }
    };
}

void RunTelling(SweepStop& stop, const std::exception_ptr& raised, const std::function<void()>& work)
{
    try {
        RunOnItsOwnThreadInterruptibly(stop, work);
    } catch (...) {
        if (raised)
            std::rethrow_exception(raised);
        throw;
    }
}
