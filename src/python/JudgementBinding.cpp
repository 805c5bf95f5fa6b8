/*
 * Judges a network for Python and hands the verdicts back as lists and NumPy arrays. A judgement
 * comes from one of two paths, the built-in detectors run with the GIL released, or flags the
 * caller computed, and both end in the same NetworkJudgement, so every property reads either kind
 * alike. The properties walk Result.Verdicts in order, which keeps entry k of each array about the
 * k-th judged id. The Judgement class must be bound before BindJudge runs, because that looks its
 * type up to attach from_flags.
 */
#include "python/JudgementBinding.h"

#include "python/IntegerArrays.h"
#include "python/InterruptibleWork.h"
#include "python/OpenOptions.h"
#include "detectors/DetectorCatalogue.h"
#include "study/DetectorJudgement.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// Reads all the arguments first, then judges on the calling thread through RunHereInterruptibly.
// What the judgement throws comes out here again with the GIL held, and no NetworkJudgement is
// then made.
NetworkJudgement JudgeNetwork(const std::shared_ptr<StudyNetwork>& network, const py::handle& centres,
                              const std::string& marks, bool explain, const std::string& detector)
{
    // The detector and options are settled while the GIL is still held: centres is a Python object
    // and may not be touched once the judging has released it.
    const DetectorChoice choice = ParseDetectorChoice(detector);
    JudgeOptions options;
    options.Centres = CentresOf(centres);
    options.Marks = MarksOf(marks);
    // The same flag is stored with the result below, so that CycleSets can tell "not asked for"
    // from "asked for, and none found".
    options.KeepCycleSets = explain;
    // The marks are few (one a boundary node) and make the picture of a judgement.
    options.KeepDrawing = true;
    // The module shows no memo.
    options.KeepMemo = false;
    // Ctrl-C stops the judgement at its next block of nodes, and raises KeyboardInterrupt.
    WorkStop stop;
    // Only the address is kept, so stop has to outlive the judging. It does, because
    // RunHereInterruptibly returns or throws only after the work has ended.
    options.Stop = &stop;
    Judgement result;
    // The work runs without the GIL, so nothing in this lambda may use a Python object. It writes
    // result by reference, which needs no lock as it runs on this same thread.
    RunHereInterruptibly(stop, [&] { result = Judge(*network, choice, options); });
    return {network, std::move(result), explain};
}

// One verdict a judged id, from a one-dimensional bool array as long as the ids.
std::vector<bool> VerdictsOfArray(const py::handle& object, std::size_t ids)
{
    // asarray lets a plain list of bools in as well as an array, and hands an existing array back
    // without copying it.
    const py::array array = py::module_::import("numpy").attr("asarray")(object);
    // An empty list is of floats to NumPy; no ids need no verdicts of any type.
    if (ids == 0 && array.ndim() == 1 && array.shape(0) == 0)
        return {};
    // Kind 'b' is NumPy's boolean. Integers 0 and 1 are refused too, so an array of ids given in
    // place of flags raises TypeError and is not read as verdicts. The type is looked at before
    // the shape, so input wrong in both ways gets the TypeError.
    if (array.dtype().kind() != 'b')
        throw py::type_error("flagged must be a bool array, one verdict a judged id, not of " +
                             py::str(array.dtype()).cast<std::string>());
    // The number of dimensions is tested first, since a zero-dimensional array has no shape(0) to
    // ask for. With 3 ids, two flags are told as "3 ids, but 2 verdicts", and an array of shape
    // (3, 1) as "an array of 2 dimensions".
    if (array.ndim() != 1 || static_cast<std::size_t>(array.shape(0)) != ids)
        throw py::value_error("flagged must have one verdict a judged id: " + std::to_string(ids) + " ids, but " +
                              (array.ndim() == 1 ? std::to_string(array.shape(0)) + " verdicts"
                                                 : "an array of " + std::to_string(array.ndim()) + " dimensions"));
    // NumPy counts strides in bytes, hence the char pointer. A sliced array is read in place:
    // flags[::2] of a bool array has stride 2, and flags[::-1] has stride -1 with data() at its
    // last stored element.
    const auto* data = static_cast<const char*>(array.data());
    std::vector<bool> verdicts(ids);
    // The index is made signed before it is multiplied, so that a negative stride steps backwards
    // through memory.
    for (std::size_t k = 0; k < ids; ++k)
        verdicts[k] = data[static_cast<py::ssize_t>(k) * array.strides(0)] != 0;
    return verdicts;
}

// A judgement made elsewhere, as the command's and the sweep's Python detectors are taken in.
NetworkJudgement JudgementOfVerdicts(const std::shared_ptr<StudyNetwork>& network, const py::object& idsObject,
                                     const py::object& flaggedObject, const std::string& detector)
{
    // The ids are read first because their count is the length the verdicts are checked against.
    const std::vector<int> ids = IdsOfSequence(idsObject, "ids");
    const std::vector<bool> verdicts = VerdictsOfArray(flaggedObject, ids.size());
    std::vector<int> flagged;
    // Picks the flagged ids in the order judged: ids 7, 2, 5 with verdicts True, False, True give
    // 7, 5.
    for (std::size_t k = 0; k < ids.size(); ++k)
        if (verdicts[k])
            flagged.push_back(ids[k]);
    Judgement result;
    try {
        // A bad id shows up here as std::invalid_argument. It is caught just to put the argument's
        // name in front of the message, which FromFlagsDoc promises.
        result = JudgementOfFlags(*network, ids, flagged);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(std::string("ids: ") + error.what());
    }
    result.Detector = detector;
    // Reasons of its own, so that none of the Run's is claimed for it.
    result.Reasons.reserve(ids.size());
    // One reason a verdict, so the two sizes match: that match is what makes Reasons give these
    // texts and not those of the verdicts.
    for (const CentreVerdict& verdict : result.Verdicts)
        result.Reasons.emplace_back(verdict.Boundary ? "flagged" : "not flagged");
    // Explained is false as flags bring no cycle sets, so cycle_sets is None for such a judgement.
    return {network, std::move(result), false};
}

// Gathers the flags in a vector and lets BoolArray copy them, so each access gives a new array and
// writing to it leaves the judgement as it was.
py::array_t<bool> BoundaryFlags(const NetworkJudgement& judgement)
{
    std::vector<bool> flags;
    flags.reserve(judgement.Result.Verdicts.size());
    for (const CentreVerdict& verdict : judgement.Result.Verdicts)
        flags.push_back(verdict.Boundary);
    return BoolArray(flags);
}

// Gives one text a verdict, from the judgement's own reasons where it has them and otherwise from
// each verdict's reason code.
std::vector<std::string> Reasons(const NetworkJudgement& judgement)
{
    std::vector<std::string> reasons;
    reasons.reserve(judgement.Result.Verdicts.size());
    const Judgement& result = judgement.Result;
    // A baseline tells its own reasons; the Run's are its verdicts'.
    const bool own = result.Reasons.size() == result.Verdicts.size();
    // With 10 verdicts and no reasons of its own, 0 differs from 10 and each text comes from
    // ReasonText. A judgement of no nodes has 0 equal to 0, but then the loop has nothing to
    // index.
    for (std::size_t k = 0; k < result.Verdicts.size(); ++k)
        reasons.emplace_back(own ? result.Reasons[k] : ReasonText(result.Verdicts[k].Reason));
    return reasons;
}

// Over the judged ids: a scored detector's scores (lower is more boundary-like), None for the others.
py::object Scores(const NetworkJudgement& judgement)
{
    const Judgement& result = judgement.Result;
    // Both parts are needed: one score a verdict, so that index k means the same node in both, and
    // at least one real value among them. An empty judgement has none and so gives None, not an
    // empty array.
    const bool scored = result.Scores.size() == result.Verdicts.size() &&
                        std::any_of(result.Scores.begin(), result.Scores.end(), [](const auto& s) { return s.has_value(); });
    if (!scored)
        return py::none();
    // A double array cannot hold None, so a missing score becomes NaN: scores of 0.5 and nothing
    // give [0.5, nan]. The unchecked access tests no bounds, so the loop must end at the size the
    // array was made with.
    py::array_t<double> scores(static_cast<py::ssize_t>(result.Scores.size()));
    auto out = scores.mutable_unchecked<1>();
    for (std::size_t k = 0; k < result.Scores.size(); ++k)
        out(static_cast<py::ssize_t>(k)) = result.Scores[k].value_or(std::numeric_limits<double>::quiet_NaN());
    return scores;
}

// As "details" of detect --json --explain has them: one list a judged node,
// each set the two-hop node and the neighbours it is reached through.
py::object CycleSets(const NetworkJudgement& judgement)
{
    // The flag decides, not whether sets are there: an explained judgement whose nodes have no
    // sets gives a list of empty lists.
    if (!judgement.Explained)
        return py::none();
    py::list nodes;
    for (const CentreVerdict& verdict : judgement.Result.Verdicts) {
        py::list sets;
        for (const Two_Hop_Set& set : verdict.CycleSets) {
            py::dict entry;
            entry["node"] = set.NodeId;
            entry["one_hop"] = py::cast(set.OneHopIds);
            sets.append(std::move(entry));
        }
        // Appended even when empty, so that entry k stays the k-th judged node.
        nodes.append(std::move(sets));
    }
    return nodes;
}

// The docstring examples below show this text word for word, so a change here has to be made there
// as well.
std::string JudgementRepr(const NetworkJudgement& judgement)
{
    return "<Judgement " + std::to_string(judgement.Result.Verdicts.size()) + " judged, " +
           std::to_string(judgement.Result.BoundaryIds().size()) + " boundary>";
}

// A raw string, so the quotes and brackets of the examples need no escapes. Its outputs follow
// from the seed: of the ten nodes judged, 8 is the one missing from boundary_ids, which fits the
// "9 boundary" above it.
constexpr const char* JudgementDoc = R"doc(The verdicts of a judgement, in the order the nodes were judged.

Made by :meth:`Network.judge`. Arrays named "over the judged ids" have one
entry for each of ``ids``; it keeps its network alive.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> judgement = net.judge(centres=10)
>>> judgement
<Judgement 10 judged, 9 boundary>
>>> judgement.boundary_ids
array([0, 1, 2, 3, 4, 5, 6, 7, 9], dtype=int32)
)doc";

// The errors listed come from JudgementOfVerdicts and its helpers: VerdictsOfArray raises those
// that name flagged, and the catch around JudgementOfFlags puts "ids: " before the others' text.
constexpr const char* FromFlagsDoc = R"doc(A judgement of verdicts given, to score and draw like any other.

Node ``ids[k]`` is judged, and is a boundary node when ``flagged[k]``:
the verdicts of a detector of one's own, or of another program, are then
scored by :func:`score` and drawn by :func:`draw` exactly as the Run's
are, as :func:`sweep` takes a Python detector's flags.

Parameters
----------
network : Network
    The network judged.
ids : array_like of int, shape (M,)
    The judged ids, each a node of ``network`` and none twice, in the
    order judged.
flagged : array_like of bool, shape (M,)
    Over the judged ids: True for a boundary node.
detector : str, optional
    The name the judgement carries (``Judgement.detector``), "flags" by
    default.

Returns
-------
Judgement
    Its ``reasons`` are "flagged" or "not flagged"; it has no ``scores``.

Raises
------
TypeError
    For ids that are not integers, or verdicts that are not bools.
ValueError
    For an id that is no node of the network or is given twice (the
    message names ``ids``), or verdicts not one a judged id (it names
    ``flagged``).

Examples
--------
>>> import numpy as np
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> ids = np.arange(len(net), dtype=np.int32)
>>> sparse = net.degrees < 0.6 * net.average_degree
>>> judgement = tarvolen.Judgement.from_flags(net, ids, sparse, detector="sparse")
>>> judgement
<Judgement 400 judged, 60 boundary>
>>> judgement.reasons[:2]
['flagged', 'not flagged']
>>> tarvolen.score(judgement, field=field).flagged
60
)doc";

// The names in the example are what ListDetectors gives, in its order, so a detector added to the
// catalogue changes this output too.
constexpr const char* DetectorsDoc = R"doc(The built-in detectors, the Run ("cycles") first.

Each is a dict with its ``name``, its ``parameter`` and ``default`` (None
for a detector without one; ``hop-profile``'s ``MODEL``, the path of a
model file, has no default written: without one it uses the model
shipped with Tarvolen), a one-sentence ``description`` of its rule,
whether it is ``scored`` (its verdicts carry a score, so a threshold curve
can be drawn) and whether it is ``position_aware`` (reads positions, not
only the links). Choose one as ``NAME`` or ``NAME:PARAMETER`` in
:meth:`Network.judge` and :func:`sweep`.

Returns
-------
list of dict

Examples
--------
>>> import tarvolen
>>> [d["name"] for d in tarvolen.detectors()]
['cycles', 'degree', 'two-hop', 'hop-extremes', 'hop-profile']
)doc";

// The 121 is written by hand, while the real default is RunCentres in BindJudge; the two must be
// changed together. The last example shows that the name kept in detector includes the parameter
// used, even when the caller left it out.
constexpr const char* JudgeDoc = R"doc(Judges nodes from their two-hop neighbourhood, as the window's Run does.

The nodes ``0 .. centres - 1`` are judged in order. For each centre the
two-hop nodes not yet marked are grouped by the neighbours they are reached
through; the groups reached through at least two neighbours are the
candidate sets, from which the cycle sets are selected (the most linked
first, then every set whose neighbours are not yet covered). A centre is a
boundary node when it has fewer than four cycle sets, or when the walk from
set to set through shared neighbours never comes back to the first set
(an open chain rather than a closed ring).

Parameters
----------
centres : int or "all", optional
    How many nodes to judge, from id 0 up; 121 by default, as the Run.
marks : {"accumulate", "per-centre"}, optional
    ``"accumulate"`` (the Run's): a centre's neighbourhood stays marked for
    the later centres, so the order of the centres shapes the verdicts.
    ``"per-centre"``: every centre is judged with only itself and its
    neighbours marked.
explain : bool, optional
    Keep each judged node's cycle sets (``Judgement.cycle_sets``).
detector : str, optional
    ``"cycles"`` (the Run, described above) or another of
    :func:`detectors` as ``NAME`` or ``NAME:PARAMETER``, such as
    ``"degree:0.8"``: flagged when ``degree / average_degree < 0.8``, or
    ``"hop-profile:PATH"``: the model of the file at ``PATH``, read now. A
    baseline judges the same ids but ignores ``marks`` and ``explain``.

Returns
-------
Judgement

Raises
------
ValueError
    For marks other than the two, a negative count of centres, a
    detector or parameter that is not known, or a hop-profile model file
    that cannot be read as one (the message names its path and fault).

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> judgement = net.judge(centres="all", marks="per-centre")
>>> len(judgement.ids), int(judgement.boundary.sum())
(400, 346)
>>> judgement.reasons[:2]
['fewer than four cycle sets', 'open chain']
>>> net.judge(centres="all", detector="degree").detector
'degree:0.8'
)doc";

}  // namespace

// The class gets no constructor, so calling Judgement(...) from Python raises TypeError; objects
// come from functions that return one. The properties are read-only and most build their value
// afresh at each access, so a caller looping over one does better to keep it in a variable.
void BindJudgement(py::module_& module)
{
    py::class_<NetworkJudgement>(module, "Judgement", JudgementDoc)
        .def_property_readonly(
            "ids", [](const NetworkJudgement& j) { return IdArray(j.Result.Ids()); },
            "The judged ids, int32, in the order judged.")
        .def_property_readonly("boundary", &BoundaryFlags,
                               "Bool array over the judged ids: True for a boundary node.")
        .def_property_readonly("reasons", &Reasons,
                               "Over the judged ids: \"no cycle sets\", \"fewer than four cycle sets\", "
                               "\"open chain\" or \"closed ring\".")
        .def_property_readonly(
            "boundary_ids", [](const NetworkJudgement& j) { return IdArray(j.Result.BoundaryIds()); },
            "The ids judged boundary nodes, int32, in the order judged.")
        .def_property_readonly("cycle_sets", &CycleSets,
                               "With ``explain=True``, over the judged ids: the node's cycle sets, each a dict with "
                               "the two-hop ``node`` and the ``one_hop`` neighbours it is reached through, as "
                               "``detect --json --explain`` writes them; None otherwise.")
        .def_property_readonly(
            "network", [](const NetworkJudgement& j) { return j.Network; }, "The network judged.")
        .def_property_readonly(
            "detector", [](const NetworkJudgement& j) { return j.Result.Detector; },
            "The detector that judged, with its parameter: \"cycles\" (the Run), \"degree:0.8\", ...")
        .def_property_readonly("scores", &Scores,
                               "Float array over the judged ids: the detector's score (lower is more boundary-like, "
                               "flagged below its threshold), NaN where it gives none; None for a detector without "
                               "scores, such as the Run.")
        .def("__len__", [](const NetworkJudgement& j) { return j.Result.Verdicts.size(); })
        .def("__repr__", &JudgementRepr);
}

// Takes self as a shared_ptr, not a reference, so that the judgement shares ownership and the
// network lives on after the caller drops it.
void BindJudge(NetworkClass& network)
{
    network.def(
        "judge",
        [](const std::shared_ptr<StudyNetwork>& self, const py::object& centres, const std::string& marks, bool explain,
           const std::string& detector) { return JudgeNetwork(self, centres, marks, explain, detector); },
        py::kw_only(), py::arg("centres") = RunCentres, py::arg("marks") = "accumulate", py::arg("explain") = false,
        py::arg("detector") = "cycles", JudgeDoc);
    // Judgement.from_flags is bound once Network is, so that its signature names the class.
    const py::object judgement = py::type::of<NetworkJudgement>();
    // Set as an attribute, since the class_ object with its def_static is local to BindJudgement.
    // The name and scope given here are what def_static would have filled in.
    judgement.attr("from_flags") = py::staticmethod(py::cpp_function(
        &JudgementOfVerdicts, py::name("from_flags"), py::scope(judgement), py::arg("network"), py::arg("ids"),
        py::arg("flagged"), py::kw_only(), py::arg("detector") = "flags", FromFlagsDoc));
}

// Builds the list anew at each call, so a caller who changes a dict does not change what the next
// call gives.
void BindDetectors(py::module_& module)
{
    module.def(
        "detectors",
        [] {
            py::list entries;
            for (const DetectorEntry& entry : ListDetectors()) {
                py::dict d;
                d["name"] = entry.Name;
                // An empty text in the catalogue means there is none, and Python gets None for it:
                // hop-profile has the parameter MODEL but no default, so its default is None. Both
                // arms are made py::object because a conditional needs one common type.
                d["parameter"] = entry.Parameter.empty() ? py::object(py::none()) : py::object(py::str(entry.Parameter));
                d["default"] = entry.Default.empty() ? py::object(py::none()) : py::object(py::str(entry.Default));
                d["description"] = entry.Description;
                d["scored"] = entry.Scored;
                d["position_aware"] = entry.ReadsPositions;
                entries.append(std::move(d));
            }
            return entries;
        },
        DetectorsDoc);
}
