/*
 * Opens sensor networks from Python, from an array of positions or from a node file, and shows
 * their nodes and links as NumPy arrays. Both ways in check their arguments and copy what they
 * need while holding the GIL, then open the network through OpenInterruptibly, which releases it.
 * Positions and degrees are views of the network's own memory that keep it alive, while neighbours
 * and edges are fresh copies. The Judgement class must already be registered when BindNetwork
 * runs, because it calls BindJudge.
 */
#include "python/NetworkBinding.h"

#include "python/IntegerArrays.h"
#include "python/InterruptibleWork.h"
#include "python/JudgementBinding.h"
#include "python/OpenOptions.h"
#include "network/LinkFilter.h"
#include "study/StudyError.h"
#include "study/StudyNetwork.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace py = pybind11;

namespace {

// The positions property reads the NodePosition array as plain 32-bit integers. A third member,
// padding or wider coordinates would shift every row, so they fail to compile here.
static_assert(sizeof(NodePosition) == 2 * sizeof(std::int32_t), "positions are viewed as (N, 2) int32");

// A read-only array over memory the network owns; `owner` keeps it alive.
template <class Element>
py::array ReadOnlyView(std::vector<py::ssize_t> shape, std::vector<py::ssize_t> strides, const Element* data,
                       const py::handle& owner)
{
    // Giving an owner as the array's base is what keeps pybind11 from copying the data. The view
    // holds a reference to the owner, so the memory stays good after the caller's last reference
    // to the network is gone.
    py::array view(py::dtype::of<Element>(), std::move(shape), std::move(strides), data, owner);
    // An array made over foreign memory starts out writeable. Without this line Python could move
    // a node while the links stayed those of its old position.
    view.attr("setflags")(py::arg("write") = false);
    return view;
}

// Moves the network into the holder type that NetworkClass names, so that its lists are not copied
// and judgements can share it.
std::shared_ptr<StudyNetwork> Opened(StudyNetwork network) { return std::make_shared<StudyNetwork>(std::move(network)); }

// Opens a network with the GIL released: Ctrl-C stops the search or the
// reading of its links, the long part for millions of nodes, and raises
// KeyboardInterrupt. To be called with the GIL.
std::shared_ptr<StudyNetwork> OpenInterruptibly(NetworkOptions& options,
                                                const std::function<StudyNetwork(const NetworkOptions&)>& open)
{
    // The stop lives in this call alone and options keeps its address, so the caller's options
    // serve one opening and are not to be used for another afterwards.
    WorkStop stop;
    options.Stop = &stop;
    std::shared_ptr<StudyNetwork> network;
    // What open throws is thrown again from here on the same thread, with the GIL held, so callers
    // can catch it by type and raise Python errors. The lambda itself runs without the GIL and
    // must touch no Python object.
    RunHereInterruptibly(stop, [&] { network = Opened(open(options)); });
    return network;
}

// Tells a path from an array of links. A str or bytes object is named outright because neither is
// an os.PathLike; pathlib's paths are matched by the last test.
bool IsPath(const py::handle& value)
{
    const py::module_ os = py::module_::import("os");
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::isinstance(value, os.attr("PathLike"));
}

// Measured links come without their range, which the truth is drawn at.
void WarnOfTheDefaultRange()
{
    // %g writes the default without trailing zeros, as "18" and not "18.000000", and its longest
    // output is far below 32 characters.
    char range[32];
    std::snprintf(range, sizeof range, "%g", OpenCommRange);
    const std::string text = std::string("edges without range: the range, and with it the truth's radius, is the default ") +
                             range + " pixels; set it with range=R, the links' radio range";
    // A non-zero return means that the caller's warning filters turned the warning into an
    // exception, which is then pending and has to be thrown on.
    if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 1) != 0)
        throw py::error_already_set();
}

// The links of `edges`: an array of pairs, or the path of a link file read
// as the command's --edges reads it, filtered as --edge-filter does.
void GiveLinks(NetworkOptions& options, const py::object& edges, const std::optional<std::string>& filter)
{
    // Links given as edges leave nothing for a model to decide, so links="qudg:0.7" beside edges
    // is refused. An explicit links="udg" cannot be told from the default and passes.
    if (!options.Links.IsUnitDisk())
        throw py::value_error("edges and links: give the links either by a model or as edges, not both");
    if (!IsPath(edges)) {
        if (filter)
            throw py::value_error("edge_filter: it filters the columns of a link file, so edges must be its path; "
                                  "filter an array of edges before giving it");
        // The array is copied here, while the GIL is held, as the opening runs without it.
        options.GivenLinks = LinksOfArray(edges);
        return;
    }
    // Bytes as the file system has them, whatever their encoding.
    options.LinkFile = py::module_::import("os").attr("fsencode")(edges).cast<std::string>();
    if (options.LinkFile.empty())
        throw py::value_error("edges: the path of a link file must not be empty");
    if (filter) {
        // The filter is parsed before the file is opened, so a mistake in it is told at once and
        // under the argument's name.
        try {
            options.LinkFileFilter = ParseLinkFilter(*filter);
        } catch (const LinkFilterError& error) {
            throw py::value_error(std::string("edge_filter: ") + error.what());
        }
    }
}

// Checks the small arguments first, then copies the positions, then warns, then opens. The range
// comes as an optional so that leaving it out can be told from giving the default value.
std::shared_ptr<StudyNetwork> NetworkOfPositions(const py::handle& positions, std::optional<double> range,
                                                 const std::string& links, const py::object& linkSeed,
                                                 const py::object& edges, const std::optional<std::string>& edgeFilter)
{
    NetworkOptions options;
    options.Range = CheckedDistance(range.value_or(OpenCommRange), "range");
    options.Links = LinksOf(links, linkSeed);
    // GiveLinks is not called without edges, so a filter on its own has to be refused here or it
    // would be silently ignored.
    if (edges.is_none() && edgeFilter)
        throw py::value_error("edge_filter: it filters the links of a link file, so it needs edges, the file's path");
    if (!edges.is_none())
        GiveLinks(options, edges, edgeFilter);
    std::vector<NodePosition> nodes = PositionsOfArray(positions);
    // Comes after the arguments are read, so that a bad one raises its own error without a warning
    // first. An explicit range=18 gives no warning, though the value is the default's.
    if (!edges.is_none() && !range)
        WarnOfTheDefaultRange();
    // The lambda moves nodes out, so it can be run once only. No copy is made beyond the one
    // PositionsOfArray took.
    return OpenInterruptibly(
        options, [&](const NetworkOptions& opening) { return StudyNetwork::FromPositions(std::move(nodes), opening); });
}

// A file that is not there is told as FileNotFoundError, an OSError too.
std::shared_ptr<StudyNetwork> ReadNodes(const std::string& path, double range)
{
    // Opens the network of a node file, turning the one case of a missing file into Python's own
    // exception; other failures pass through as they are.
    NetworkOptions options;
    options.Range = CheckedDistance(range, "range");
    try {
        return OpenInterruptibly(options,
                                 [&](const NetworkOptions& opening) { return StudyNetwork::FromFile(path, opening); });
    } catch (const StudyError& error) {
        std::error_code ignored;
        // Looked up only after the reading failed, to choose the exception's type. A folder exists
        // but cannot be read, so it keeps its StudyError. The error_code overload is used because
        // the other may throw, which would hide the first error.
        if (error.Kind() == FaultKind::Unreadable && !std::filesystem::exists(path, ignored)) {
            const std::string message = error.Subject() + ": " + error.what();
            PyErr_SetString(PyExc_FileNotFoundError, message.c_str());
            throw py::error_already_set();
        }
        // A bare throw passes the same StudyError on with its kind and subject.
        throw;
    }
}

// Copies the links into a new two-column array, one row a link.
py::array_t<std::int32_t> EdgeArray(const StudyNetwork& network)
{
    const std::vector<std::pair<int, int>> edges = network.Edges();
    // A network without links gives shape (0, 2), not (0,), so that edges()[:, 0] works for it as
    // well.
    py::array_t<std::int32_t> array({static_cast<py::ssize_t>(edges.size()), py::ssize_t{2}});
    std::int32_t* out = array.mutable_data();
    // A new array is contiguous and row by row, so one running pointer fills it: the links (0, 1)
    // and (1, 2) are written as 0, 1, 1, 2.
    for (const auto& [from, to] : edges) {
        *out++ = from;
        *out++ = to;
    }
    return array;
}

// Takes a long long so that the range is checked before the id is narrowed to int: 4294967296
// would otherwise become node 0. Negative ids are refused too, so -1 does not mean the last node
// as it does in a Python list.
py::array_t<std::int32_t> NeighbourArray(const StudyNetwork& network, long long id)
{
    if (id < 0 || id >= network.Nodes())
        throw py::index_error("node " + std::to_string(id) + " is not in the network of " +
                              std::to_string(network.Nodes()) + " nodes");
    return IdArray(network.Neighbours(static_cast<int>(id)));
}

// Rounds to two decimals for display: one link among three nodes is 2 * 1 / 3, shown as 0.67. The
// examples in NetworkDoc show this text, so it must change with them.
std::string NetworkRepr(const StudyNetwork& network)
{
    char degree[64];
    std::snprintf(degree, sizeof degree, "%.2f", network.AverageDegree());
    return "<Network " + std::to_string(network.Nodes()) + " nodes, average degree " + degree + ">";
}

// The examples can be checked by hand. At range 18 the squared limit is 324: nodes 0 and 1 are 100
// apart and linked, 1 and 2 are 400 apart and not. With "qudg:0.7" pairs closer than 12.6 are
// always linked and those from 18 on never, so no pair is left to chance and the seed does not
// matter. The 18 is written by hand and must follow OpenCommRange.
constexpr const char* NetworkDoc = R"doc(A sensor network: nodes at pixel positions and their links.

By default two nodes are linked (are neighbours) when they lie strictly
closer than the radio range: ``(x_u - x_v)**2 + (y_u - y_v)**2 < range**2``.
Another link model, or the links themselves, may be given instead. The
network is opened as the command's ``detect`` and the window's Open do it.

Parameters
----------
positions : array_like of int, shape (N, 2)
    Each node's ``x, y`` in pixels; node ``i`` is row ``i``. Any integer
    dtype whose values fit in 32 bits, in any memory order; copied once.
range : float, optional
    The radio range in pixels, 18 by default. With `edges` it is the
    truth's radius only, and leaving it out warns (UserWarning) that it is
    the default.
links : str, optional
    The link model, as ``tarvolen-cli detect --links`` takes it: ``"udg"``
    (the default), ``"qudg:ALPHA[:P|linear]"`` (the quasi unit disk: linked
    closer than ``ALPHA * range``, never at or beyond the range, between
    with chance ``P``, 0.5 by default, or falling linearly),
    ``"lognormal:SIGMA[:ETA]"`` (log-normal shadowing, chance one half at
    the range, searched out to where it falls below 1e-6, at most 1000
    ranges: ``SIGMA / ETA`` at most 6.3112) or ``"ranges:SPREAD"`` (uneven
    radios: each node's range drawn uniformly from ``1 - SPREAD`` to
    ``1 + SPREAD`` ranges, ``0 <= SPREAD < 1``, a pair linked when closer
    than the smaller of its two ranges).
link_seed : int, optional
    Seed of the model's draws, 0 by default, from 0 to ``2**64 - 1``: a
    pair's fate (a node's range) is a hash of the seed and its two ids (its
    id), the same on every machine.
edges : array_like of int, shape (E, 2), or str or os.PathLike, optional
    Exactly these links, one row ``source, target`` a link, ids of the rows
    of `positions`; either direction links both and a repeat counts once.
    The positions then serve only the pictures and the truth. A path is a
    link file read as ``tarvolen-cli detect --edges`` reads it: CSV with a
    header naming the columns ``source`` and ``target`` among any others,
    then one link a line.
edge_filter : str, optional
    With `edges` a path only: keep the links whose value in a column of
    the file passes a comparison, as ``detect --edge-filter`` does: the
    column, one of ``<``, ``<=``, ``>``, ``>=``, ``==``, and a number, such
    as ``"prr>=0.9"``.

Raises
------
TypeError
    For an array that is not of integers (floats, booleans, objects), or
    a link seed that is no whole number.
ValueError
    For another shape, a value outside the 32-bit range, no nodes, a range
    that is not a positive number, an unknown link model, a link seed out
    of its range, or an edge that links a node to itself or names no node
    (the message names ``edges`` and gives its row), a link file that is
    not one (the message names the file and its line), a bad
    `edge_filter`, or one without a link file.
OSError
    For a link file that cannot be read (not there, a folder).
MemoryError
    For a network whose neighbour lists would pass the memory budget.

See Also
--------
read_nodes, generate

Examples
--------
>>> import numpy as np
>>> import tarvolen
>>> net = tarvolen.Network(np.array([[0, 0], [10, 0], [30, 0]]), range=18)
>>> net
<Network 3 nodes, average degree 0.67>
>>> net.degrees
array([1, 1, 0], dtype=int32)
>>> net.edges()
array([[0, 1]], dtype=int32)
>>> tarvolen.Network(np.array([[0, 0], [10, 0], [30, 0]]), edges=[[2, 0]], range=18).edges()
array([[0, 2]], dtype=int32)
>>> tarvolen.Network(np.array([[0, 0], [10, 0], [30, 0]]), links="qudg:0.7", link_seed=1).degrees
array([1, 1, 0], dtype=int32)
)doc";

// In a raw string each \n of the example reaches Python as a backslash and an n, as its write_text
// call needs; an ordinary literal would break the example's line. Of the three nodes, the first
// two lie 10 apart and make the one link, hence two thirds.
constexpr const char* ReadNodesDoc = R"doc(Reads a node file and opens its network.

The file holds a count N, then N pairs ``X Y`` of signed 32-bit decimal
integers separated by any white space; what follows the N-th pair is
ignored. It is read and checked exactly as by ``tarvolen-cli detect``.

Parameters
----------
path : str or os.PathLike
    The node file.
range : float, optional
    The radio range in pixels, 18 by default.

Returns
-------
Network

Raises
------
FileNotFoundError
    When there is no such file.
OSError
    When the file cannot be read (a folder, no permission).
ValueError
    When it is no node file (the message names the line and the text) or
    holds no nodes.
MemoryError
    For a network over the memory budget.

Examples
--------
>>> import tarvolen
>>> import pathlib, tempfile
>>> path = pathlib.Path(tempfile.mkdtemp()) / "three.txt"
>>> _ = path.write_text("3\n10 20\n20 20\n300 300\n")
>>> net = tarvolen.read_nodes(path)
>>> len(net), net.average_degree_text
(3, '0.666666666666667')
)doc";

// The two array getters take self as a py::object, not a StudyNetwork, because the views need the
// Python object itself as their owner.
void BindProperties(NetworkClass& network)
{
    network
        .def_property_readonly(
            "positions",
            [](const py::object& self) {
                const auto& net = self.cast<const StudyNetwork&>();
                const auto stride = static_cast<py::ssize_t>(sizeof(NodePosition));
                // Strides are in bytes: a row is one NodePosition of 8 and a column 4, so the y of
                // node 2 lies at 2 * 8 + 4 = 20. The pointer is held for as long as the view
                // lives, so the network must not resize or move its positions once it is open.
                return ReadOnlyView<std::int32_t>({net.Nodes(), 2}, {stride, sizeof(std::int32_t)},
                                                  reinterpret_cast<const std::int32_t*>(net.Positions().data()), self);
            },
            "Read-only ``(N, 2)`` int32 array of the nodes' ``x, y``, over the network's own memory.")
        .def_property_readonly(
            "degrees",
            [](const py::object& self) {
                const auto& net = self.cast<const StudyNetwork&>();
                // Points at the network's own list of degrees as well, under the same condition.
                return ReadOnlyView<std::int32_t>({net.Nodes()}, {sizeof(std::int32_t)}, net.Degrees().data(), self);
            },
            "Read-only ``(N,)`` int32 array: each node's number of neighbours.")
        .def_property_readonly("range", &StudyNetwork::Range, "The radio range in pixels.")
        .def_property_readonly("average_degree", &StudyNetwork::AverageDegree,
                               "The average degree, ``2 * links / N``.")
        .def_property_readonly("average_degree_text", &StudyNetwork::AverageDegreeText,
                               "The average degree as the command and the window write it, in 15 significant digits.")
        .def_property_readonly("name", &StudyNetwork::Name, "The file or source the network was opened from.")
        .def("__len__", &StudyNetwork::Nodes)
        .def("__repr__", &NetworkRepr);
}

// Both methods return copies the caller may change freely, unlike the read-only views of
// BindProperties.
void BindLinks(NetworkClass& network)
{
    network
        .def("neighbours", &NeighbourArray, py::arg("i"), R"doc(The neighbours of node ``i``, ascending.

Parameters
----------
i : int
    A node id, from 0 to ``len(network) - 1``.

Returns
-------
numpy.ndarray of int32

Raises
------
IndexError
    For an id that is no node's (negative ids too).

Examples
--------
>>> import tarvolen
>>> net = tarvolen.Network([[0, 0], [10, 0], [20, 0]])
>>> net.neighbours(1)
array([0, 2], dtype=int32)
)doc")
        .def("edges", &EdgeArray, R"doc(Every link once, as an ``(E, 2)`` int32 array.

The smaller id comes first in each row; rows are ascending.

Examples
--------
>>> import tarvolen
>>> tarvolen.Network([[0, 0], [10, 0], [20, 0]]).edges()
array([[0, 1],
       [1, 2]], dtype=int32)
)doc");
}

}  // namespace

// Makes the class first and then adds its methods in groups. BindJudge comes once the class
// exists, since the signature of from_flags names Network.
void BindNetwork(py::module_& module)
{
    NetworkClass network(module, "Network", NetworkDoc);
    // Everything after positions is keyword-only. The range defaults to None, not to
    // OpenCommRange, so that NetworkOfPositions can see it was left out; the seed is passed on as
    // a Python object for LinksOf to read.
    network.def(py::init(&NetworkOfPositions), py::arg("positions"), py::kw_only(), py::arg("range") = py::none(),
                py::arg("links") = "udg", py::arg("link_seed") = py::int_(0), py::arg("edges") = py::none(),
                py::arg("edge_filter") = py::none());
    BindProperties(network);
    BindLinks(network);
    BindJudge(network);
    // fsencode takes a str, bytes or os.PathLike and raises TypeError for anything else. The range
    // can have its real default here, as a node file brings no edges and there is nothing to warn
    // of.
    module.def(
        "read_nodes", [](const py::object& path, double range) {
            // Bytes as the file system has them, whatever their encoding.
            return ReadNodes(py::module_::import("os").attr("fsencode")(path).cast<std::string>(), range);
        },
        py::arg("path"), py::kw_only(), py::arg("range") = OpenCommRange, ReadNodesDoc);
}
