/*
 * Scores a judgement against the geometric truth and hands the result to Python as a Score.
 * ScoreOf checks its arguments and reads the arrays while it holds the GIL, then computes without
 * it and returns a NetworkScore carrying the network and the field. Counts and ratios are read
 * from the stored result, while outcomes and labels are built from the judged nodes at each
 * access. Borders wait until first asked for: BordersOf works them out and keeps them in the
 * score, where the border list and the false boundaries share them.
 */
#include "python/ScoreBinding.h"

#include "python/BorderBinding.h"
#include "python/IntegerArrays.h"
#include "python/JudgementBinding.h"
#include "python/NetworkField.h"
#include "python/OpenOptions.h"
#include "study/NetworkTruth.h"
#include "truth/FieldBorders.h"
#include "truth/FieldTruthFile.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace py = pybind11;

namespace {

// The float is wrapped in py::object because both branches of the conditional need one type.
py::object Nullable(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

py::object IntervalOf(const Proportion& proportion)
{
    const std::optional<ConfidenceInterval> interval = proportion.Interval();
    return interval ? py::object(py::make_tuple(interval->Low, interval->High)) : py::none();
}

// The outcome names as the report's keys: "false alarm" is false_alarm.
py::dict Outcomes(const NetworkScore& score)
{
    // The order here is the order of the dict's keys.
    constexpr std::array<Outcome, 5> outcomes{Outcome::Found, Outcome::Accepted, Outcome::FalseAlarm, Outcome::Missed,
                                              Outcome::Interior};
    py::dict result;
    for (const Outcome outcome : outcomes) {
        std::string key(OutcomeName(outcome));
        for (char& c : key)
            c = c == ' ' ? '_' : c;
        std::vector<int> ids;
        // One pass over the judged nodes for each outcome, so the ids keep the judged order. An
        // outcome without nodes still gets its key, with an array made from no ids.
        for (const JudgedNode& node : score.Scored.Judged)
            if (OutcomeOf(node) == outcome)
                ids.push_back(node.Id);
        result[py::str(key)] = IdArray(ids);
    }
    return result;
}

// Over the judged ids: the ids, flagged, in T, in T+; what to_networkx puts on the nodes.
py::tuple JudgedLabels(const NetworkScore& score)
{
    // The four arrays run in parallel: entry i of each describes the same judged node, so all four
    // must be filled in the same loop.
    const std::vector<JudgedNode>& judged = score.Scored.Judged;
    std::vector<int> ids;
    std::vector<bool> flagged, inTruth, inTruthPlus;
    for (const JudgedNode& node : judged) {
        ids.push_back(node.Id);
        flagged.push_back(node.Flagged);
        inTruth.push_back(node.InTruth);
        inTruthPlus.push_back(node.InTruthPlus);
    }
    return py::make_tuple(IdArray(ids), BoolArray(flagged), BoolArray(inTruth), BoolArray(inTruthPlus));
}

// A field generate made for another network than the one judged is
// refused, as the command refuses a truth file of another network; one made
// by hand is taken for the network it is given with.
void CheckFieldNetwork(const NetworkField& field, const StudyNetwork& network)
{
    // Without a node count the field names no network to compare with, and a digest comes only
    // with a count, so there is nothing to check.
    if (!field.Nodes)
        return;
    // The cheaper and plainer test goes first: a field generated with 400 nodes and judged on 300
    // is refused here with both numbers, before any digest is asked for.
    if (*field.Nodes != network.Nodes())
        throw py::value_error("field: the field is of another network: it was generated with " +
                              std::to_string(*field.Nodes) + " nodes, the network judged has " +
                              std::to_string(network.Nodes()));
    // Equal counts are not enough, since two networks of 400 nodes can lie quite differently; the
    // digest tells them apart. If the field has no digest, the count alone decides.
    if (field.PositionsDigest && *field.PositionsDigest != network.PositionsDigest())
        throw py::value_error("field: the field is of another network: the positions generated in it have the digest " +
                              PositionsDigestText(*field.PositionsDigest) + ", the " + std::to_string(network.Nodes()) +
                              " positions judged have " + PositionsDigestText(network.PositionsDigest()));
}

// There are two ways to a score. With neither `alpha` nor `band`, ScoreAgainstTruth works from the
// radius and the field. Otherwise flags for every node are gathered, T from `alpha` or the radius
// and the band from `band` or the field, and ScoreAgainstFlags scores against them. `band` and
// `field` exclude each other, but `alpha` goes with either. The GIL must be held on entry.
NetworkScore ScoreOf(const NetworkJudgement& judgement, const py::object& alpha, const py::object& band,
                     const py::object& radius, const std::optional<NetworkField>& given)
{
    const StudyNetwork& network = *judgement.Network;
    if (!band.is_none() && given)
        throw py::value_error("score: give the band or the field it comes from, not both");
    if (given)
        CheckFieldNetwork(*given, network);
    const std::optional<FieldTruth> field = given ? std::optional<FieldTruth>(given->Truth) : std::nullopt;
    // The values are given by position, so they must follow the member order of NetworkScore. The
    // radius starts as the network's range, and the flag after it, true for a band or a field, is
    // what truth_plus reports.
    NetworkScore score{judgement.Network, {}, network.Range(), !band.is_none() || field.has_value(), {}, field, {}, {}};
    // The detector is recorded only when it is not "cycles"; for that one the member stays as it
    // was initialised.
    if (judgement.Result.Detector != "cycles")
        score.Detector = judgement.Result.Detector;
    // A radius is checked and kept even when `alpha` is given, although T then comes from the
    // array and not from the radius.
    if (!radius.is_none())
        score.AlphaRadius = CheckedDistance(radius.cast<double>(), "radius");
    if (alpha.is_none() && band.is_none()) {
        // The command's own way: only the judged nodes' truth is worked out.
        const TruthSource truth{score.AlphaRadius, field};
        // From here to the return no Python object may be touched. The GIL is taken back when
        // `release` goes out of scope, before the score is converted for Python.
        py::gil_scoped_release release;
        score.Scored = ScoreAgainstTruth(network, judgement.Result, truth);
        return score;
    }
    // Stays empty when neither a band nor a field is given, that is for `alpha` alone; T+ is then
    // T and the nodes one hop from it.
    std::optional<std::vector<bool>> bandFlags;
    if (!band.is_none())
        bandFlags = FlagsOfArray(band, network.Nodes(), "band");
    // Both arrays are Python objects, so they have to be turned into C++ flags before the GIL is
    // released below.
    if (!alpha.is_none())
        score.Alpha = FlagsOfArray(alpha, network.Nodes(), "alpha");
    py::gil_scoped_release release;
    // Reached without `alpha` only when `band` was given, since a call with neither has already
    // returned. T is then worked out for the whole network, as the flags need an entry for each
    // node.
    if (!score.Alpha)
        score.Alpha = AlphaBoundaryFlags(network, score.AlphaRadius);
    // A field gets this far only together with `alpha`, and never with `band`, so this cannot
    // overwrite flags read from the caller's array.
    if (field)
        bandFlags = BorderBandFlags(*field, network);
    score.Scored = ScoreAgainstFlags(network, judgement.Result, *score.Alpha, bandFlags);
    return score;
}

// Text for the repr only: 0.2754 becomes "0.275", and a missing value "none", where the properties
// give Python's None.
std::string Fixed(const std::optional<double>& value)
{
    if (!value)
        return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", *value);
    return text;
}

// Each ratio can be missing by itself. With 10 nodes in T and nothing flagged, recall is 0 / 10
// and prints 0.000, while precision has no denominator, so it and F1 print none.
std::string ScoreRepr(const NetworkScore& score)
{
    const Score& s = score.Scored.Result;
    return "<Score recall " + Fixed(s.Recall().Value()) + ", precision " + Fixed(s.Precision().Value()) + ", F1 " +
           Fixed(s.F1()) + "; " + std::to_string(s.Counts.Judged) + " judged>";
}

// The example's figures hang together: recall is 15 / 15, and F1 is 2 * 0.275 * 1 / (0.275 + 1) =
// 0.431. They depend on the generator, the detector and the format of ScoreRepr, so a change to
// one of these can make the text untrue.
constexpr const char* ScoreClassDoc = R"doc(A judgement scored against the geometric truth.

With T the alpha-boundary nodes and T+ the nodes of T or of the band
(among the judged ones)::

    recall    = |flagged & T| / |T|
    precision = |flagged & T+| / |flagged|
    f1        = 2 * precision * recall / (precision + recall)

The names are the keys of ``detect --score --json``; a ratio without a
denominator is None, as the report's ``null``, and so is its interval.
The intervals are 95 % Wilson score intervals, ``(low, high)``.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> score = tarvolen.score(net.judge(), field=field)
>>> score
<Score recall 1.000, precision 0.275, F1 0.431; 121 judged>
>>> score.found, score.alpha_boundary, score.truth_plus
(15, 15, 'border band')
)doc";

// The last example takes both ways through ScoreOf: `band` goes through ScoreAgainstFlags and
// `field` through ScoreAgainstTruth. Their equal precision shows that the two must agree on the
// same truth.
constexpr const char* ScoreDoc = R"doc(Scores a judgement against the alpha-boundary and a band.

T is the alpha-boundary of ``radius``; T+ adds the ``band`` (or the border
band of ``field``), or without either the nodes one hop from T. Without
``alpha`` and ``band`` only the judged nodes' truth is worked out, exactly
as ``tarvolen-cli detect --score`` does (``--truth`` for ``field``).

Parameters
----------
judgement : Judgement
alpha : numpy.ndarray of bool, shape (N,), optional
    T given for every node, instead of the alpha-boundary of ``radius``.
band : numpy.ndarray of bool, shape (N,), optional
    The band T+ adds, for every node.
radius : float, optional
    The alpha-boundary's radius; the network's range by default.
field : Field, optional
    The field the network was generated in: the band is its border band.
    A field :func:`generate` made is checked against the judged network,
    as ``detect --score --truth`` checks a truth file: its node count and
    positions digest must be the network's. A field made by hand is taken
    for any network.

Returns
-------
Score

Raises
------
TypeError
    For flags that are not bool arrays.
ValueError
    For flags not one a node, both ``band`` and ``field``, a field of
    another network, or a radius the exact test cannot take.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> judgement = net.judge()
>>> score = tarvolen.score(judgement)
>>> score.recall, score.recall_interval is not None
(1.0, True)
>>> band = tarvolen.border_band(field, net)
>>> tarvolen.score(judgement, band=band).precision == tarvolen.score(judgement, field=field).precision
True
)doc";

// A template because each lambda passed in has a type of its own. `count` is captured by value, as
// the getter lives on in the Python class after this call has returned.
template <class Count>
void DefCount(py::class_<NetworkScore>& score, const char* name, Count count, const char* doc)
{
    score.def_property_readonly(
        name, [count](const NetworkScore& s) { return count(s.Scored.Result.Counts); }, doc);
}

// Found, accepted, false alarms, missed and interior split the judged nodes without overlap. The
// first three add up to `flagged`, and found plus missed to `alpha_boundary`. `truth_plus_nodes`
// cannot be had from the five, because an unflagged node in T+ but not in T counts as interior.
void BindCounts(py::class_<NetworkScore>& score)
{
    DefCount(score, "judged", [](const ScoreCounts& c) { return c.Judged; }, "Judged nodes.");
    DefCount(score, "flagged", [](const ScoreCounts& c) { return c.Flagged; }, "Judged nodes flagged.");
    DefCount(score, "alpha_boundary", [](const ScoreCounts& c) { return c.Truth; }, "Judged nodes in T, |T|.");
    DefCount(score, "truth_plus_nodes", [](const ScoreCounts& c) { return c.TruthPlus; }, "Judged nodes in T+, |T+|.");
    DefCount(score, "found", [](const ScoreCounts& c) { return c.Found; }, "Flagged, in T.");
    DefCount(score, "accepted", [](const ScoreCounts& c) { return c.Accepted; }, "Flagged, in T+ but not in T.");
    DefCount(score, "false_alarms", [](const ScoreCounts& c) { return c.FalseAlarms; }, "Flagged, not in T+.");
    DefCount(score, "missed", [](const ScoreCounts& c) { return c.Missed; }, "Not flagged, in T.");
    DefCount(score, "interior", [](const ScoreCounts& c) { return c.Interior; }, "Not flagged, not in T.");
}

// With 4 nodes in T, 5 flagged, 3 found and 1 accepted, recall is 3 / 4 = 0.75, precision (3 + 1)
// / 5 = 0.8 and F1 1.2 / 1.55, about 0.774. F1 has no interval property, as it is a mean of two
// ratios and not a proportion of counted nodes.
void BindRatios(py::class_<NetworkScore>& score)
{
    score
        .def_property_readonly(
            "recall", [](const NetworkScore& s) { return Nullable(s.Scored.Result.Recall().Value()); },
            "``found / alpha_boundary``; None without T.")
        .def_property_readonly(
            "recall_interval", [](const NetworkScore& s) { return IntervalOf(s.Scored.Result.Recall()); },
            "Wilson 95 % interval of the recall, ``(low, high)``, or None.")
        .def_property_readonly(
            "precision", [](const NetworkScore& s) { return Nullable(s.Scored.Result.Precision().Value()); },
            "``(found + accepted) / flagged``; None when nothing is flagged.")
        .def_property_readonly(
            "precision_interval", [](const NetworkScore& s) { return IntervalOf(s.Scored.Result.Precision()); },
            "Wilson 95 % interval of the precision, ``(low, high)``, or None.")
        .def_property_readonly(
            "f1", [](const NetworkScore& s) { return Nullable(s.Scored.Result.F1()); },
            "Harmonic mean of precision and recall; None when either is, or both are 0.");
}

// In the example the circle has 16 of 17 nodes found, and 2 * 16 >= 17 makes it found, yet it is
// not enclosed: the two verdicts are independent. Half is enough for an even count, while a border
// with 5 nodes in T needs 3, since 2 * 2 < 5.
constexpr const char* BordersPropertyDoc = R"doc(The verdict on each border of the field, or None for a score without one.

Only a score given ``field=`` has borders; one scored against flags given
(``band=``), or with T+ one hop from T, has None. They are worked out on
the first call, and kept.

The borders are numbered: 0 the field's edge (its rectangle, or its
scene's outline); 1 .. K the scene's obstacles in their order; then the
field's holes; then each 8-connected region of a floor plan's black
pixels, by its first pixel in raster order. Each judged node of T+ belongs
to the border nearest to it, by the distance of the border band (ties to
the lower number). Of a border's nodes, ``truth`` are in T and ``found``
of those are flagged::

    recall   = found / truth          (None when truth == 0: unseen)
    is_found = truth > 0 and 2 * found >= truth
    enclosed = the border's flagged nodes hold a cycle, over the links
               among them, of non-zero winding number around the
               border's reference point (Borders.references)

``recall_low`` and ``recall_high`` are the recall's 95 % Wilson interval.
The winding is decided exactly: the reference point is taken as
``(x + eps, y + eps**2)`` for an infinitesimal ``eps > 0``, so that no
link passes through it.

Returns
-------
Borders or None

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=300, width=200, height=200, holes=1, seed=1)
>>> score = tarvolen.score(net.judge(centres="all", marks="per-centre"), field=field)
>>> [(b["kind"], b["truth"], b["found"], b["is_found"], b["enclosed"]) for b in score.borders]
[('edge', 53, 53, True, False), ('circle', 17, 16, True, False)]
>>> score.borders.as_frame()[["id", "kind", "truth", "found"]].shape
(2, 4)
>>> tarvolen.score(net.judge()).borders is None
True
)doc";

// One node of T+ clears its whole group, so a false alarm linked to such a group is not counted
// here. `nodes` can therefore be smaller than the score's `false_alarms`.
constexpr const char* FalseBoundariesDoc = R"doc(The flags no border explains, or None for a score without a field.

A false boundary is a connected group of flagged judged nodes, over the
links among flagged judged nodes, that holds no node of T+.

Returns
-------
dict or None
    ``{"groups": G, "nodes": N}``: how many such groups, and their nodes.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=300, width=200, height=200, holes=1, seed=1)
>>> score = tarvolen.score(net.judge(centres="all", detector="degree:0.9"), field=field)
>>> score.false_boundaries
{'groups': 10, 'nodes': 14}
)doc";

// Takes the score by non-const reference because BordersOf may store its result in it.
py::object BorderListOf(NetworkScore& score)
{
    const std::shared_ptr<const ScoredBorders> borders = BordersOf(score);
    // The pointer handed over points at the Score member but shares ownership of the whole
    // ScoredBorders, so a border list kept in Python stays valid after its score is gone. A null
    // result becomes None.
    return borders ? py::cast(BorderList{std::shared_ptr<const BorderScore>(borders, &borders->Score)}) : py::none();
}

// Reads the same stored result as the border list, so whichever property is asked for first does
// the work for both.
py::object FalseBoundariesOf(NetworkScore& score)
{
    const std::shared_ptr<const ScoredBorders> borders = BordersOf(score);
    if (!borders)
        return py::none();
    py::dict result;
    result["groups"] = borders->Score.False.Groups;
    result["nodes"] = borders->Score.False.Nodes;
    return result;
}

}  // namespace

// Gives null only for a score without a field. The caller must hold the GIL, which is released
// during the work and held again when the result is stored.
std::shared_ptr<const ScoredBorders> BordersOf(NetworkScore& score)
{
    // One return serves both cases: borders already worked out, or, without a field, the pointer
    // that is still null.
    if (score.Borders || !score.Field)
        return score.Borders;
    auto borders = std::make_shared<ScoredBorders>();
    {
        const StudyNetwork& network = *score.Network;
        const std::vector<JudgedNode>& judged = score.Scored.Judged;
        // Other Python threads can run during this work. One that asks the same score for its
        // borders finds none stored yet and works them out too; the result stored last is the one
        // kept.
        py::gil_scoped_release release;
        const FieldBorders fieldBorders(*score.Field);
        // The nearest borders must come first, as ScoreBorders takes them to assign the judged
        // nodes. They are kept beside the score.
        borders->Nearest = NearestOfTruthPlus(fieldBorders, network.Positions(), judged);
        borders->Score =
            ScoreBorders(network.State(), network.Positions(), judged, fieldBorders.Borders(), borders->Nearest);
    }
    // Stored only when complete and after the block has taken the GIL back. If the work throws,
    // the score keeps no borders and the next call starts afresh.
    score.Borders = borders;
    return borders;
}

void BindScore(py::module_& module)
{
    py::class_<NetworkScore> score(module, "Score", ScoreClassDoc);
    BindCounts(score);
    BindRatios(score);
    // truth_plus tells how T+ was formed and not where the flags came from, so a band given by
    // hand reads "border band" too.
    score
        .def_readonly("alpha_radius", &NetworkScore::AlphaRadius, "The alpha-boundary's radius.")
        .def_property_readonly(
            "truth_plus", [](const NetworkScore& s) { return s.BorderBand ? "border band" : "one hop"; },
            "What T+ adds to T: \"border band\" or \"one hop\".")
        .def_property_readonly("outcomes", &Outcomes,
                               "The judged ids of each outcome: found, accepted, false_alarm, missed, interior.")
        .def_property_readonly(
            "network", [](const NetworkScore& s) { return s.Network; }, "The network scored.")
        .def("_judged_labels", &JudgedLabels)
        .def_property_readonly("borders", &BorderListOf, BordersPropertyDoc)
        .def_property_readonly("false_boundaries", &FalseBoundariesOf, FalseBoundariesDoc)
        .def("__repr__", &ScoreRepr);

    // All arguments after the judgement are keyword-only, so two flag arrays of the same shape
    // cannot be swapped by position. None, the default, is how ScoreOf knows an argument was left
    // out.
    module.def("score", &ScoreOf, py::arg("judgement"), py::kw_only(), py::arg("alpha") = py::none(),
               py::arg("band") = py::none(), py::arg("radius") = py::none(), py::arg("field") = std::nullopt, ScoreDoc);
}
