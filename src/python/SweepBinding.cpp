#include "python/SweepBinding.h"

#include "python/IntegerArrays.h"
#include "python/InterruptibleWork.h"
#include "python/OpenOptions.h"
#include "detectors/DetectorCatalogue.h"
#include "study/StudySweep.h"
#include "study/SweepPlanCheck.h"
#include "study/ThresholdCurve.h"
#include "sweep/CurveCsv.h"
#include "sweep/SweepCsv.h"
#include "sweep/ThresholdSteps.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// A bound of the command's options.
constexpr int MostThreads = 1024;

// The plan's fields as the module's arguments name them.
std::string ArgumentOf(PlanField field)
{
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
    return "sweep";
}

py::value_error PlanValueError(const SweepPlanError& error)
{
    return py::value_error(ArgumentOf(error.Field()) + ": " + error.what());
}

// What the command checks before any network, so that a sweep does not fail
// half-way for a degree it could never give.
void CheckPlan(const SweepPlan& plan, int threads)
{
    try {
        CheckSweepPlan(plan);
    } catch (const SweepPlanError& error) {
        throw PlanValueError(error);
    }
    if (threads < 0)
        throw py::value_error("threads: it must be at least 0, not " + std::to_string(threads));
    if (threads > MostThreads)
        throw py::value_error("threads: it must be at most " + std::to_string(MostThreads));
}

// The target degrees: "FROM:TO:STEP" or one degree as the command takes
// them, one number, or any iterable of numbers; refused, as the command
// refuses them, before a grid too large is made.
std::vector<double> DegreesOf(const py::handle& degrees)
{
    try {
        if (py::isinstance<py::str>(degrees))
            return ParseDegreeSteps(degrees.cast<std::string>());
        if (!py::isinstance<py::iterable>(degrees))
            return {py::float_(py::reinterpret_borrow<py::object>(degrees)).cast<double>()};
        if (py::hasattr(degrees, "__len__"))
            CheckDegreeCount(py::len(degrees));
        std::vector<double> values;
        for (const py::handle degree : degrees) {
            CheckDegreeCount(values.size() + 1);
            values.push_back(py::float_(py::reinterpret_borrow<py::object>(degree)).cast<double>());
        }
        return values;
    } catch (const SweepPlanError& error) {
        throw PlanValueError(error);
    }
}

std::vector<std::string> ColumnNames()
{
    std::vector<std::string> names;
    std::istringstream header(SweepCsvHeader);
    for (std::string name; std::getline(header, name, ',');)
        names.push_back(name);
    return names;
}

py::object Nullable(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

// A row as sweep.csv has it, by its columns' names, and the detector's.
py::dict RowDict(const SweepRow& r, const std::vector<std::string>& names, const std::string& detector)
{
    const ScoreCounts& c = r.Counts;
    const std::vector<py::object> values{
        py::float_(r.TargetDegree), py::float_(r.Degree), py::int_(r.Seed),        py::int_(r.Side),
        py::int_(r.Nodes),          py::int_(c.Judged),   py::int_(c.Flagged),     py::int_(c.Truth),
        py::int_(c.TruthPlus),      py::int_(c.Found),    py::int_(c.Accepted),    py::int_(c.FalseAlarms),
        py::int_(c.Missed),         py::int_(c.Interior), Nullable(r.Precision),   Nullable(r.Recall),
        Nullable(r.F1),             py::float_(r.Seconds)};
    py::dict row;
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k)
        row[py::str(names[k])] = values[k];
    row["detector"] = detector;
    return row;
}

// A row of the threshold curve as curve.csv has it, by its columns' names.
py::dict CurveRowDict(const CurveRow& r)
{
    const ScoreCounts& c = r.Counts;
    const Score score = r.Scored();
    const std::vector<py::object> values{
        py::str(r.Detector),  py::float_(r.Threshold),    py::float_(r.TargetDegree), py::float_(r.Degree),
        py::int_(r.Seed),     py::int_(r.Side),           py::int_(r.Nodes),          py::int_(c.Judged),
        py::int_(c.Flagged),  py::int_(c.Truth),          py::int_(c.TruthPlus),      py::int_(c.Found),
        py::int_(c.Accepted), py::int_(c.FalseAlarms),    py::int_(c.Missed),         py::int_(c.Interior),
        Nullable(score.Precision().Value()), Nullable(score.Recall().Value())};
    py::dict row;
    std::istringstream header(CurveCsvHeader);
    std::size_t k = 0;
    for (std::string name; std::getline(header, name, ',') && k < values.size(); ++k)
        row[py::str(name)] = values[k];
    return row;
}

// The Python callable as the sweep's detector. The sweep runs networks on
// several threads without the GIL: each call takes it for the callable
// alone. What the callable raises leaves as pybind11's error_already_set,
// which keeps the Python exception and is raised again in the caller. Once
// the sweep is asked to stop it is called no more.
FlagDetector CallableDetector(const py::object& callable, const SweepStop& stop)
{
    auto function = std::make_shared<py::object>(callable);
    return [function, &stop](const std::shared_ptr<const StudyNetwork>& network, std::span<const int> ids) {
        if (stop.Requested())
            throw SweepStopped();
        py::gil_scoped_acquire gil;
        // The network is not changed by a judgement but its run state, which
        // Use guards; the Python object needs the non-const holder.
        const py::object net = py::cast(std::const_pointer_cast<StudyNetwork>(network));
        const py::object flagged = (*function)(net, IdArray(ids));
        return IdsOfSequence(flagged, "the detector's flags");
    };
}

std::string DetectorName(const py::object& callable)
{
    if (py::hasattr(callable, "__name__"))
        return py::str(callable.attr("__name__"));
    return py::str(py::type::of(callable).attr("__name__"));
}

// Each detector once, by the name its rows would give it: a built-in one
// with its parameter ("degree" is "degree:0.8"), a callable by its __name__.
void CheckDistinctDetectors(const std::vector<std::string>& names, const std::vector<std::string>& given)
{
    for (std::size_t k = 0; k < names.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (names[j] == names[k])
                throw py::value_error("detectors: " + given[j] + " and " + given[k] + " are both " + names[k] +
                                      ", whose rows could not be told apart; name each detector once" +
                                      " (a callable by its __name__)");
}

// The bench's detectors: a name of the catalogue, or a Python callable.
std::vector<SweepDetector> BenchDetectors(const py::sequence& detectors, const SweepStop& stop)
{
    std::vector<SweepDetector> bench;
    std::vector<std::string> names;
    std::vector<std::string> given;
    for (const py::handle entry : detectors) {
        SweepDetector detector;
        if (py::isinstance<py::str>(entry)) {
            detector.Name = entry.cast<std::string>();
            names.push_back(ParseDetectorChoice(detector.Name).Text);
            given.push_back("\"" + detector.Name + "\"");
        } else if (PyCallable_Check(entry.ptr())) {
            const py::object callable = py::reinterpret_borrow<py::object>(entry);
            detector.Name = DetectorName(callable);
            detector.Flags = CallableDetector(callable, stop);
            names.push_back(detector.Name);
            given.push_back(py::repr(entry).cast<std::string>());
        } else {
            throw py::type_error("detectors: each must be a detector's name or a callable, not " +
                                 py::repr(entry).cast<std::string>());
        }
        bench.push_back(std::move(detector));
    }
    CheckDistinctDetectors(names, given);
    return bench;
}

// The plan of a sweep from the module's arguments, refused before any network if it cannot run.
SweepPlan CheckedPlan(const py::object& degrees, int seeds, int nodes, int holes, double range,
                      const py::object& centres, const std::string& marks, int threads)
{
    SweepPlan plan;
    plan.Degrees = DegreesOf(degrees);
    plan.Seeds = seeds;
    plan.Nodes = nodes;
    plan.Holes = holes;
    plan.Range = range;
    plan.Centres = CentresOf(centres);
    plan.Marks = MarksOf(marks);
    CheckPlan(plan, threads);
    return plan;
}

py::list Sweep(const py::object& degrees, int seeds, int nodes, int holes, double range, const py::object& centres,
               const std::string& marks, const py::object& detector, const py::object& detectors, int threads)
{
    SweepPlan plan = CheckedPlan(degrees, seeds, nodes, holes, range, centres, marks, threads);
    SweepStop stop;
    SweepDetector sweepDetector;
    if (!detector.is_none()) {
        if (!PyCallable_Check(detector.ptr()))
            throw py::type_error("detector must be callable, not " + py::repr(detector).cast<std::string>());
        sweepDetector.Name = DetectorName(detector);
        sweepDetector.Flags = CallableDetector(detector, stop);
    }
    std::vector<SweepDetector> bench;
    const bool onBench = !detectors.is_none();
    if (onBench) {
        if (!detector.is_none())
            throw py::value_error("detector and detectors: give one of them, not both");
        if (!py::isinstance<py::sequence>(detectors) || py::isinstance<py::str>(detectors))
            throw py::type_error("detectors must be a list of detectors' names and callables");
        bench = BenchDetectors(detectors, stop);
    }
    SweepRunOptions options;
    options.Threads = threads;
    options.Stop = &stop;
    std::vector<SweepRow> rows;
    RunInterruptibly(stop, [&] {
        rows = onBench ? RunBenchSweep(plan, std::move(options), bench)
                       : RunStudySweep(plan, std::move(options), sweepDetector);
    });
    // The detectors' functions (and the Python objects they hold) are let go with the GIL held.
    sweepDetector.Flags = nullptr;
    bench.clear();
    const std::vector<std::string> names = ColumnNames();
    py::list result;
    for (const SweepRow& row : rows)
        result.append(RowDict(row, names, row.Detector.empty() ? sweepDetector.Name : row.Detector));
    return result;
}

py::tuple CurveSweepOf(const py::object& degrees, int seeds, int nodes, int holes, double range,
                       const py::object& centres, const std::string& marks, const std::vector<std::string>& detectors,
                       int threads, double from, double to, double step)
{
    SweepPlan plan = CheckedPlan(degrees, seeds, nodes, holes, range, centres, marks, threads);
    std::vector<std::string> given;
    for (const std::string& name : detectors) {
        plan.Detectors.push_back(ParseDetectorChoice(name).Text);
        given.push_back("\"" + name + "\"");
    }
    CheckDistinctDetectors(plan.Detectors, given);
    std::vector<double> thresholds;
    try {
        thresholds = ThresholdSteps(from, to, step);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(std::string("curve: ") + error.what());
    }
    SweepStop stop;
    SweepRunOptions options;
    options.Threads = threads;
    options.Stop = &stop;
    CurveSweep sweep;
    RunInterruptibly(stop, [&] { sweep = RunCurveSweep(plan, std::move(options), std::move(thresholds)); });
    const std::vector<std::string> names = ColumnNames();
    py::list rows;
    for (const SweepRow& row : sweep.Rows)
        rows.append(RowDict(row, names, row.Detector));
    py::list curve;
    for (const CurveRow& row : sweep.Curve)
        curve.append(CurveRowDict(row));
    return py::make_tuple(rows, curve);
}

}  // namespace

void BindSweep(py::module_& module)
{
    module.def("_sweep", &Sweep, py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("nodes"),
               py::arg("holes"), py::arg("range"), py::arg("centres"), py::arg("marks"), py::arg("detector"),
               py::arg("detectors"), py::arg("threads"), "The sweep's rows as dicts; see tarvolen.sweep.");
    module.attr("SWEEP_COLUMNS") = ColumnNames();
    module.def("_curve_sweep", &CurveSweepOf, py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("nodes"),
               py::arg("holes"), py::arg("range"), py::arg("centres"), py::arg("marks"), py::arg("detectors"),
               py::arg("threads"), py::arg("curve_from"), py::arg("curve_to"), py::arg("curve_step"),
               "The sweep's rows and its curve's rows as dicts; see tarvolen.sweep.");
}
