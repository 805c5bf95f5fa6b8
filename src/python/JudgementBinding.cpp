#include "python/JudgementBinding.h"

#include "python/IntegerArrays.h"
#include "python/OpenOptions.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

NetworkJudgement JudgeNetwork(const std::shared_ptr<StudyNetwork>& network, const py::handle& centres,
                              const std::string& marks, bool explain)
{
    JudgeOptions options;
    options.Centres = CentresOf(centres);
    options.Marks = MarksOf(marks);
    options.KeepCycleSets = explain;
    // The marks are few (one a boundary node) and make the picture of a judgement.
    options.KeepDrawing = true;
    py::gil_scoped_release release;
    return {network, Judge(*network, options), explain};
}

py::array_t<bool> BoundaryFlags(const NetworkJudgement& judgement)
{
    std::vector<bool> flags;
    flags.reserve(judgement.Result.Verdicts.size());
    for (const CentreVerdict& verdict : judgement.Result.Verdicts)
        flags.push_back(verdict.Boundary);
    return BoolArray(flags);
}

std::vector<std::string> Reasons(const NetworkJudgement& judgement)
{
    std::vector<std::string> reasons;
    reasons.reserve(judgement.Result.Verdicts.size());
    for (const CentreVerdict& verdict : judgement.Result.Verdicts)
        reasons.emplace_back(ReasonText(verdict.Reason));
    return reasons;
}

// As "details" of detect --json --explain has them: one list a judged node,
// each set the two-hop node and the neighbours it is reached through.
py::object CycleSets(const NetworkJudgement& judgement)
{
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
        nodes.append(std::move(sets));
    }
    return nodes;
}

std::string JudgementRepr(const NetworkJudgement& judgement)
{
    return "<Judgement " + std::to_string(judgement.Result.Verdicts.size()) + " judged, " +
           std::to_string(judgement.Result.BoundaryIds().size()) + " boundary>";
}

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

Returns
-------
Judgement

Raises
------
ValueError
    For marks other than the two, or a negative count of centres.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> judgement = net.judge(centres="all", marks="per-centre")
>>> len(judgement.ids), int(judgement.boundary.sum())
(400, 346)
>>> judgement.reasons[:2]
['fewer than four cycle sets', 'open chain']
)doc";

}  // namespace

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
        .def("__len__", [](const NetworkJudgement& j) { return j.Result.Verdicts.size(); })
        .def("__repr__", &JudgementRepr);
}

void BindJudge(NetworkClass& network)
{
    network.def(
        "judge",
        [](const std::shared_ptr<StudyNetwork>& self, const py::object& centres, const std::string& marks, bool explain) {
            return JudgeNetwork(self, centres, marks, explain);
        },
        py::kw_only(), py::arg("centres") = RunCentres, py::arg("marks") = "accumulate", py::arg("explain") = false,
        JudgeDoc);
}
