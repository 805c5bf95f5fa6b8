/*
 * Runs detector sweeps for Python and returns their rows as dicts. An entry point first turns the
 * module's arguments into a checked SweepPlan, then settles the detectors, runs the sweep through
 * RunTelling and builds the Python rows from plain C++ ones afterwards. One SweepStop, local to
 * the entry point, ties together the run, the progress callback and the callable detectors, which
 * hold it by reference, so none of them may outlive that call. Python objects reached from the
 * sweep's threads sit behind shared pointers and are used and released under the GIL.
 */
#include "python/SweepBinding.h"

#include "python/IntegerArrays.h"
#include "python/InterruptibleWork.h"
#include "python/OpenOptions.h"
#include "python/PlanArguments.h"
#include "python/SceneArgument.h"
#include "detectors/DetectorCatalogue.h"
#include "study/ChosenDetectors.h"
#include "study/StudySweep.h"
#include "study/SweepPlanCheck.h"
#include "study/ThresholdCurve.h"
#include "sweep/CurveCsv.h"
#include "sweep/SweepCsv.h"
#include "sweep/ThresholdSteps.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// Splits the CSV header at its commas, so the dicts' keys and the CSV's columns come from one
// text. The order matters: RowDict pairs these names with its values by position.
std::vector<std::string> ColumnNames()
{
    std::vector<std::string> names;
    std::istringstream header(SweepCsvHeader);
    for (std::string name; std::getline(header, name, ',');)
        names.push_back(name);
    return names;
}

// The test is on the optional and not on its number, so a value of 0.0 stays 0.0 and an absent one
// becomes None.
py::object Nullable(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

// A row as sweep.csv has it, by its columns' names, after the detector's
// name and, for a model other than the unit disk, the links'.
py::dict RowDict(const SweepRow& r, const std::vector<std::string>& names, const std::string& detector)
{
    const ScoreCounts& c = r.Counts;
    // Eighteen values in the header's column order. A column added to or moved in SweepCsvHeader
    // needs the same change here, or values land under the wrong names.
    const std::vector<py::object> values{
        py::float_(r.TargetDegree), py::float_(r.Degree), py::int_(r.Seed),        py::int_(r.Side),
        py::int_(r.Nodes),          py::int_(c.Judged),   py::int_(c.Flagged),     py::int_(c.Truth),
        py::int_(c.TruthPlus),      py::int_(c.Found),    py::int_(c.Accepted),    py::int_(c.FalseAlarms),
        py::int_(c.Missed),         py::int_(c.Interior), Nullable(r.Precision),   Nullable(r.Recall),
        Nullable(r.F1),             py::float_(r.Seconds)};
    py::dict row;
    // Set first and outside the header's columns; Python dicts keep insertion order, so it leads
    // the row.
    row["detector"] = detector;
    // The key is left out, not set to None, when Links is empty, so a reader of the rows has to
    // allow for its absence.
    if (!r.Links.empty())
        row["links"] = r.Links;
    // The shorter list ends the loop, so neither is read past its end when the header and the
    // values differ in length.
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k)
        row[py::str(names[k])] = values[k];
    return row;
}

// A row of the threshold curve as curve.csv has it, by its columns' names.
py::dict CurveRowDict(const CurveRow& r)
{
    const ScoreCounts& c = r.Counts;
    // A CurveRow gives its ratios through Scored(), where a SweepRow has them as fields of its
    // own.
    const Score score = r.Scored();
    // Matched by position with CurveCsvHeader. The detector and the threshold are ordinary columns
    // here, so nothing is set outside the loop as RowDict does.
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
    // The callable sits behind a shared_ptr because a FlagDetector may be copied on a thread
    // without the GIL: that copy raises an atomic C++ count, while copying a py::object would
    // touch Python's reference count, which needs the GIL. The last owner must still let go with
    // the GIL held; Sweep sees to that.
    auto function = std::make_shared<py::object>(callable);
    // The stop is captured by reference, so the SweepStop has to outlive the returned function.
    return [function, &stop](const std::shared_ptr<const StudyNetwork>& network, std::span<const int> ids) {
        // Asked before the GIL is taken, so once a stop is requested a thread leaves without
        // waiting for other threads' Python code.
        if (stop.Requested())
            throw SweepStopped();
        // Declared before the Python objects below: locals are destroyed in reverse order, so
        // their references are dropped while the GIL is still held.
        py::gil_scoped_acquire gil;
        // The network is not changed by a judgement but its run state, which
        // Use guards; the Python object needs the non-const holder.
        const py::object net = py::cast(std::const_pointer_cast<StudyNetwork>(network));
        const py::object flagged = (*function)(net, IdArray(ids));
        // The result is turned into C++ ids here, under the GIL, so that no Python object leaves
        // the function.
        return IdsOfSequence(flagged, "the detector's flags");
    };
}

// Functions and classes have a __name__. An instance with __call__, or a functools.partial, has
// none and is named by its type: two partials are both "partial", which CheckDistinctDetectors
// refuses on one bench.
std::string DetectorName(const py::object& callable)
{
    if (py::hasattr(callable, "__name__"))
        return py::str(callable.attr("__name__"));
    return py::str(py::type::of(callable).attr("__name__"));
}

// Each detector once, by the name its rows give it: a built-in one with its
// parameter ("degree" is "degree:0.8"), a callable by its __name__.
void CheckDistinctDetectors(const std::vector<std::string>& names, const std::vector<std::string>& given)
{
    // Compares each pair once and stops at the first clash. The two lists run in parallel:
    // names[k] is the name in the rows, given[k] what the caller wrote. For "degree" and
    // "degree:0.8" both names are "degree:0.8", and the message quotes the two spellings.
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
    // The three lists grow together, one entry per detector, so an index means the same detector
    // in all of them.
    std::vector<SweepDetector> bench;
    std::vector<std::string> names;
    std::vector<std::string> given;
    for (const py::handle entry : detectors) {
        SweepDetector detector;
        if (py::isinstance<py::str>(entry)) {
            // Named with its parameter, as the command's rows name it: "degree" is "degree:0.8".
            const std::string name = entry.cast<std::string>();
            detector = ChosenSweepDetector(ParseDetectorChoice(name));
            names.push_back(detector.Name);
            given.push_back("\"" + name + "\"");
        } else if (PyCallable_Check(entry.ptr())) {
            // The loop's handle owns nothing; borrowing takes a reference of its own, so the
            // callable lives on even if the caller's list changes during the sweep.
            const py::object callable = py::reinterpret_borrow<py::object>(entry);
            detector.Name = DetectorName(callable);
            detector.Flags = CallableDetector(callable, stop);
            names.push_back(detector.Name);
            given.push_back(py::repr(entry).cast<std::string>());
        } else {
            throw py::type_error("detectors: each must be a detector's name or a callable, not " +
                                 py::repr(entry).cast<std::string>());
        }
        // Moves the detector away, which is why its name was copied into names before this.
        bench.push_back(std::move(detector));
    }
    CheckDistinctDetectors(names, given);
    return bench;
}

// The options of a sweep that shape its networks, as the module's arguments give them.
struct PlanArguments {
    // Holds Python objects, so a PlanArguments must be made, copied and destroyed with the GIL
    // held.
    py::object Degrees;
    int Seeds = 20;
    // Empty when the caller gave no count, which a plain int with a default could not tell from a
    // count that was given.
    std::optional<int> Nodes;
    std::optional<int> Holes;
    double Range = OpenCommRange;
    py::object Centres;
    std::string Marks;
    std::string Links;
    py::object LinkSeed;
    py::object Scene;
    py::object Mask;
};

// The plan of a sweep from the module's arguments, refused before any network if it cannot run.
SweepPlan CheckedPlan(const PlanArguments& a, int threads)
{
    SweepPlan plan;
    plan.Degrees = DegreesOf(a.Degrees);
    plan.Seeds = a.Seeds;
    // Without a given count the default of SweepPlan itself stays in force, so that number is kept
    // in one place.
    plan.Nodes = a.Nodes.value_or(plan.Nodes);
    plan.Holes = a.Holes.value_or(plan.Holes);
    plan.Range = a.Range;
    plan.Centres = CentresOf(a.Centres);
    plan.Marks = MarksOf(a.Marks);
    plan.Links = LinksOf(a.Links, a.LinkSeed);
    // Receives the optionals as the caller gave them, not the plan's filled-in counts, so a
    // default is not mistaken for a request.
    PlaceInScene(plan, a.Scene, a.Mask, a.Nodes, a.Holes, "the sweep");
    CheckPlanArguments(plan, threads, "sweep");
    return plan;
}

// Runs one callable, a bench of detectors, or neither. With neither, RunStudySweep gets a
// SweepDetector whose Flags was not set here. All arguments are turned into C++ objects before the
// run starts.
py::list Sweep(const PlanArguments& arguments, const py::object& detector, const py::object& detectors, int threads,
               const py::object& progress)
{
    SweepPlan plan = CheckedPlan(arguments, threads);
    // Declared before the detectors that refer to it, so it is destroyed after them, also when an
    // exception ends the function early.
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
        // A Python str is itself a sequence: "degree" would otherwise be read as the detectors
        // "d", "e", "g" and so on.
        if (!py::isinstance<py::sequence>(detectors) || py::isinstance<py::str>(detectors))
            throw py::type_error("detectors must be a list of detectors' names and callables");
        bench = BenchDetectors(detectors, stop);
    }
    auto told = std::make_shared<py::object>(progress);
    // Shared by reference between ProgressOf and RunTelling, so it has to live until the run has
    // returned.
    std::exception_ptr raised;
    SweepRunOptions options;
    options.Threads = threads;
    options.Stop = &stop;
    options.Progress = ProgressOf(told, stop, raised);
    std::vector<SweepRow> rows;
    // The work fills C++ rows and makes no Python object itself; the dicts are built after
    // RunTelling returns. One branch runs, so the options are moved once.
    RunTelling(stop, raised, [&] {
        rows = onBench ? RunBenchSweep(plan, std::move(options), bench)
                       : RunStudySweep(plan, std::move(options), sweepDetector);
    });
    // The detectors' functions (and the Python objects they hold) are let go with the GIL held.
    sweepDetector.Flags = nullptr;
    bench.clear();
    const std::vector<std::string> names = ColumnNames();
    py::list result;
    // A row without a detector name of its own takes the single detector's; letting go of Flags
    // above left that Name in place.
    for (const SweepRow& row : rows)
        result.append(RowDict(row, names, row.Detector.empty() ? sweepDetector.Name : row.Detector));
    return result;
}

// Takes detectors by name alone, with no callables, and returns the pair of the sweep's rows and
// the curve's rows, in that order.
py::tuple CurveSweepOf(const PlanArguments& arguments, const std::vector<std::string>& detectors, int threads,
                       double from, double to, double step, const py::object& progress)
{
    SweepPlan plan = CheckedPlan(arguments, threads);
    std::vector<DetectorChoice> chosen;
    std::vector<std::string> given;
    for (const std::string& name : detectors) {
        chosen.push_back(ParseDetectorChoice(name));
        given.push_back("\"" + name + "\"");
    }
    // The choices are passed without a move because RunCurveSweep still needs them below.
    plan = PlanJudgedBy(std::move(plan), chosen);
    // Must follow PlanJudgedBy: the names compared are the plan's Detectors, matched by index with
    // the spellings in given.
    CheckDistinctDetectors(plan.Detectors, given);
    std::vector<double> thresholds;
    // pybind11 would turn std::invalid_argument into a ValueError by itself; catching it adds the
    // "curve: " that tells which arguments were wrong. The steps are worked out here so that a bad
    // range fails before the run.
    try {
        thresholds = ThresholdSteps(from, to, step);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(std::string("curve: ") + error.what());
    }
    SweepStop stop;
    auto told = std::make_shared<py::object>(progress);
    std::exception_ptr raised;
    SweepRunOptions options;
    options.Threads = threads;
    options.Stop = &stop;
    options.Progress = ProgressOf(told, stop, raised);
    CurveSweep sweep;
    RunTelling(stop, raised,
               [&] { sweep = RunCurveSweep(plan, std::move(chosen), std::move(options), std::move(thresholds)); });
    const std::vector<std::string> names = ColumnNames();
    py::list rows;
    for (const SweepRow& row : sweep.Rows)
        rows.append(RowDict(row, names, row.Detector));
    py::list curve;
    for (const CurveRow& row : sweep.Curve)
        curve.append(CurveRowDict(row));
    return py::make_tuple(rows, curve);
}

// The arguments every sweep shares, by the names tarvolen.sweep gives them.
PlanArguments ArgumentsOf(const py::object& degrees, int seeds, std::optional<int> nodes, std::optional<int> holes,
                          double range, const py::object& centres, const std::string& marks, const std::string& links,
                          const py::object& linkSeed, const py::object& scene, const py::object& mask)
{
    // Filled by position, so the order must be that of PlanArguments' fields. Several neighbours
    // share a type: swapping scene and mask would still compile.
    return {degrees, seeds, nodes, holes, range, centres, marks, links, linkSeed, scene, mask};
}

}  // namespace

// Both functions are keyword-only and have no defaults, so the Python wrapper must pass every
// argument, None included. The py::arg names pair with the lambda's parameters by position.
void BindSweep(py::module_& module)
{
    module.def(
        "_sweep",
        [](const py::object& degrees, int seeds, std::optional<int> nodes, std::optional<int> holes, double range,
           const py::object& centres, const std::string& marks, const std::string& links, const py::object& linkSeed,
           const py::object& scene, const py::object& mask, const py::object& detector, const py::object& detectors,
           int threads, const py::object& progress) {
            return Sweep(ArgumentsOf(degrees, seeds, nodes, holes, range, centres, marks, links, linkSeed, scene, mask),
                         detector, detectors, threads, progress);
        },
        py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("nodes"), py::arg("holes"), py::arg("range"),
        py::arg("centres"), py::arg("marks"), py::arg("links"), py::arg("link_seed"), py::arg("scene"),
        py::arg("mask"), py::arg("detector"), py::arg("detectors"), py::arg("threads"), py::arg("progress"),
        "The sweep's rows as dicts; see tarvolen.sweep.");
    // Built once, when the module is set up, from the header alone; the "detector" and "links"
    // keys that RowDict sets apart are not taken from it.
    module.attr("SWEEP_COLUMNS") = ColumnNames();
    // The thresholds' arguments are named curve_from, curve_to and curve_step in Python, where
    // "from" is a keyword and could not be written as an argument's name.
    module.def(
        "_curve_sweep",
        [](const py::object& degrees, int seeds, std::optional<int> nodes, std::optional<int> holes, double range,
           const py::object& centres, const std::string& marks, const std::string& links, const py::object& linkSeed,
           const py::object& scene, const py::object& mask, const std::vector<std::string>& detectors, int threads,
           double from, double to, double step, const py::object& progress) {
            return CurveSweepOf(
                ArgumentsOf(degrees, seeds, nodes, holes, range, centres, marks, links, linkSeed, scene, mask),
                detectors, threads, from, to, step, progress);
        },
        py::kw_only(), py::arg("degrees"), py::arg("seeds"), py::arg("nodes"), py::arg("holes"), py::arg("range"),
        py::arg("centres"), py::arg("marks"), py::arg("links"), py::arg("link_seed"), py::arg("scene"),
        py::arg("mask"), py::arg("detectors"), py::arg("threads"), py::arg("curve_from"), py::arg("curve_to"),
        py::arg("curve_step"), py::arg("progress"), "The sweep's rows and its curve's rows as dicts; see tarvolen.sweep.");
}
