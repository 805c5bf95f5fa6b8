/*
 * Shows the border verdicts of a score to Python as a read-only sequence. BorderList shares
 * ownership of the score's record, and each access builds new Python objects from it, so changing
 * a returned dict leaves the score as it was. RecordOf defines the dict that indexing, iteration
 * and as_frame all give out. The functions read through list.Score without a check, so a
 * BorderList must hold a score.
 */
#include "python/BorderBinding.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <string>

namespace py = pybind11;

namespace {

// Tests whether a value is present, not its size: 0.0 stays 0.0 and only an empty optional becomes
// None.
py::object NoneOr(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

// The keys must agree with BorderColumns, since AsFrame selects columns by these names. A new key
// also belongs in both doc texts below.
py::dict RecordOf(const BorderVerdict& verdict)
{
    const Proportion recall = verdict.Recall();
    // The interval may be missing; its two ends are then None together.
    const std::optional<ConfidenceInterval> interval = recall.Interval();
    py::dict record;
    record["id"] = verdict.Border.Id;
    record["kind"] = py::str(std::string(BorderKindName(verdict.Border.Kind)));
    record["truth"] = verdict.Truth;
    record["found"] = verdict.Found;
    record["recall"] = NoneOr(recall.Value());
    record["recall_low"] = NoneOr(interval ? std::optional(interval->Low) : std::nullopt);
    record["recall_high"] = NoneOr(interval ? std::optional(interval->High) : std::nullopt);
    record["is_found"] = verdict.IsFound();
    record["enclosed"] = verdict.Enclosed;
    return record;
}

// Builds the whole list at once, in border order, so a record's place is the border's number.
py::list Records(const BorderList& list)
{
    py::list records;
    for (const BorderVerdict& verdict : list.Score->Borders)
        records.append(RecordOf(verdict));
    return records;
}

// Follows Python's rule for negative indices: with two borders, -1 becomes 1, while -3 becomes -1
// and is refused. The reference points into the shared score and holds only as long as that lives.
const BorderVerdict& At(const BorderList& list, py::ssize_t index)
{
    // Signed, so that adding it to a negative index and comparing stay free of unsigned
    // wrap-around.
    const auto size = static_cast<py::ssize_t>(list.Score->Borders.size());
    if (index < 0)
        index += size;
    if (index < 0 || index >= size)
        throw py::index_error("Borders: index out of range");
    return list.Score->Borders[static_cast<std::size_t>(index)];
}

py::array_t<std::int32_t> References(const BorderList& list)
{
    const std::vector<BorderVerdict>& borders = list.Score->Borders;
    // Always two columns, so a score without borders gives shape (0, 2) rather than a flat empty
    // array.
    py::array_t<std::int32_t> points({static_cast<py::ssize_t>(borders.size()), py::ssize_t{2}});
    // The unchecked view skips bounds tests on each access; the loop limit keeps the indices
    // within the shape made above.
    auto view = points.mutable_unchecked<2>();
    for (std::size_t i = 0; i < borders.size(); ++i) {
        view(static_cast<py::ssize_t>(i), 0) = borders[i].Border.Reference.X;
        view(static_cast<py::ssize_t>(i), 1) = borders[i].Border.Reference.Y;
    }
    return points;
}

// pandas is imported only when a frame is asked for, so the module itself works without it.
py::object AsFrame(const BorderList& list)
{
    py::module_ pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (const py::error_already_set& error) {
        // Only an import failure, with its subclasses such as ModuleNotFoundError, is reworded;
        // another error raised while pandas loads passes through unchanged.
        if (!error.matches(PyExc_ImportError))
            throw;
        throw py::import_error("as_frame needs pandas, which is not installed (Debian: apt install python3-pandas)");
    }
    py::list columns;
    for (const char* column : BorderColumns)
        columns.append(column);
    // Naming the columns fixes their order and keeps them in place even when there are no records.
    py::object frame = pandas.attr("DataFrame")(Records(list), py::arg("columns") = columns);
    // A border the truth does not see has no recall: NaN in a float column,
    // whether or not another border has one.
    py::dict floats;
    for (const char* column : {"recall", "recall_low", "recall_high"})
        floats[column] = py::module_::import("builtins").attr("float");
    // astype with a dict converts just the three named columns and returns a new frame.
    return frame.attr("astype")(floats);
}

// The two counts are independent: a border that is both found and enclosed adds to each.
std::string BordersRepr(const BorderList& list)
{
    std::size_t found = 0;
    std::size_t enclosed = 0;
    for (const BorderVerdict& verdict : list.Score->Borders) {
        found += verdict.IsFound() ? 1 : 0;
        enclosed += verdict.Enclosed ? 1 : 0;
    }
    return "<Borders " + std::to_string(list.Score->Borders.size()) + "; " + std::to_string(found) + " found, " +
           std::to_string(enclosed) + " enclosed>";
}

// The session under Examples states exact output, so a change to BordersRepr, to the record keys
// or to References has to be carried over here.
constexpr const char* BordersDoc = R"doc(The verdict on each border of a scored field, as ``Score.borders`` gives it.

A sequence of records (dicts), one a border by number, with the keys
``id, kind, truth, found, recall, recall_low, recall_high, is_found,
enclosed``; :meth:`as_frame` makes them a pandas DataFrame of those
columns. See :attr:`Score.borders` for what each one means.

Examples
--------
A ring of 13 nodes round a hole, each linked to its two neighbours on
the ring, all flagged:

>>> import math
>>> import tarvolen
>>> ring = [(round(100 + 30 * math.cos(k * math.pi / 6.5)), round(100 + 30 * math.sin(k * math.pi / 6.5)))
...         for k in range(13)]
>>> net = tarvolen.Network(ring)
>>> field = tarvolen.Field(width=200, height=200, holes=[(100, 100, 20)])
>>> borders = tarvolen.score(net.judge(centres="all", detector="degree:1.5"), field=field).borders
>>> borders
<Borders 2; 1 found, 1 enclosed>
>>> [(b["id"], b["kind"], b["truth"], b["found"], b["enclosed"]) for b in borders]
[(0, 'edge', 0, 0, False), (1, 'circle', 13, 13, True)]
>>> borders.references.tolist()
[[100, 100], [100, 100]]
)doc";

constexpr const char* AsFrameDoc = R"doc(The records as a pandas DataFrame.

Returns
-------
pandas.DataFrame
    One row a border, with the columns ``id, kind, truth, found, recall,
    recall_low, recall_high, is_found, enclosed``; the recall and its
    interval are NaN for a border with ``truth == 0``.

Raises
------
ImportError
    When pandas is not installed.
)doc";

}  // namespace

// No constructor is bound, so Python code gets a Borders object only from the module. Iterating
// goes over a list built at that moment, which its iterator keeps alive.
void BindBorders(py::module_& module)
{
    py::class_<BorderList>(module, "Borders", BordersDoc)
        .def("__len__", [](const BorderList& list) { return list.Score->Borders.size(); })
        .def(
            "__getitem__", [](const BorderList& list, py::ssize_t index) { return RecordOf(At(list, index)); },
            py::arg("index"))
        .def("__iter__", [](const BorderList& list) { return Records(list).attr("__iter__")(); })
        .def("as_frame", &AsFrame, AsFrameDoc)
        .def_property_readonly("references", &References,
                               "Each border's reference point, the point a ring must wind around: an (K, 2) int32 "
                               "array of ``x, y`` in pixels, by border number.")
        .def("__repr__", &BordersRepr);
}
