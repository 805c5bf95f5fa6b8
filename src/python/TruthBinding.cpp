/*
 * Lets Python make a field, generate a network in one, and work out the two sets of flags a
 * judgement is scored against. A Field wraps a FieldTruth: the rectangle, range, seed and either
 * circular holes or a scene. Generate returns a network with a field that remembers its node count
 * and positions digest, while a field made by hand leaves both empty. The alpha-boundary is found
 * from the network alone and the border band from a field and a network; both run without the GIL
 * and build their arrays after taking it back.
 */
#include "python/TruthBinding.h"

#include "python/IntegerArrays.h"
#include "python/InterruptibleWork.h"
#include "python/NetworkField.h"
#include "python/OpenOptions.h"
#include "python/SceneArgument.h"
#include "study/GeneratedStudy.h"
#include "study/NetworkTruth.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

using Hole = std::tuple<int, int, int>;

// Builds a new list at each call, so changing what Python received does not change the field.
std::vector<Hole> HolesOf(const FieldTruth& field)
{
    std::vector<Hole> holes;
    for (const CircularHole& hole : field.Holes)
        holes.emplace_back(hole.CentreX, hole.CentreY, hole.Radius);
    return holes;
}

// A scene of its own field gives the width and the height; a built-in one is made at them.
NetworkField MakeField(std::optional<int> width, std::optional<int> height, double range, const std::vector<Hole>& holes,
                       const py::object& seedObject, const py::object& sceneObject, const py::object& maskObject)
{
    const std::uint64_t seed = SeedOf(seedObject, "seed");
    // Called for its check alone; the range itself is used unchanged below.
    CheckedDistance(range, "range");
    // The 400s are the size a built-in scene is made at when the caller gives none. The last
    // argument is where Generate passes its node count; a field has no nodes and passes 1.
    std::optional<Scene> scene = SceneArgument(sceneObject, maskObject, width.value_or(400), height.value_or(400), range, 1);
    if (scene) {
        // A side left out is taken from the scene and a given one must agree with it. For a
        // 200x100 scene file, width=200 alone gives 200x100, while width=300 is refused.
        width = width.value_or(scene->Width);
        height = height.value_or(scene->Height);
        if (*width != scene->Width || *height != scene->Height)
            throw py::value_error("field: the scene is " + std::to_string(scene->Width) + "x" +
                                  std::to_string(scene->Height) + " pixels, not " + std::to_string(*width) + "x" +
                                  std::to_string(*height));
    }
    // The 400s above do not reach this point: a plain field must be given both sides.
    if (!width || !height)
        throw py::type_error("field: width and height are needed without a scene");
    if (*width <= 0 || *height <= 0)
        throw py::value_error("field: width and height must be at least 1, not " + std::to_string(*width) + " and " +
                              std::to_string(*height));
    FieldTruth field{*width, *height, range, {}, seed, std::move(scene)};
    for (const auto& [x, y, radius] : holes) {
        // A radius of 0 is allowed: the hole then holds just its centre, since a hole includes the
        // positions at its radius.
        if (radius < 0)
            throw py::value_error("field: a hole's radius must be at least 0, not " + std::to_string(radius));
        field.Holes.push_back({x, y, radius});
    }
    // No node count and no digest, so the field is not tied to any one network.
    return NetworkField{field, std::nullopt, std::nullopt};
}

std::string FieldRepr(const FieldTruth& field)
{
    // With a scene the obstacles are counted and a mask is mentioned apart from that count, as in
    // "3 obstacles and a mask"; without one, the circular holes are counted.
    const std::string shapes = field.Geometry ? std::to_string(field.Geometry->Obstacles.size()) + " obstacles" +
                                                    (field.Geometry->Mask ? " and a mask" : "")
                                              : std::to_string(field.Holes.size()) + " holes";
    return "<Field " + std::to_string(field.Width) + "x" + std::to_string(field.Height) + ", " + shapes + ", seed " +
           std::to_string(field.Seed) + ">";
}

// Arguments and scene are read first, with the GIL held, since they come from Python objects; the
// generating itself then works on C++ values.
py::tuple Generate(int nodes, int width, int height, int holes, const py::object& seedObject, double range,
                   const py::object& sceneObject, const py::object& maskObject)
{
    const std::uint64_t seed = SeedOf(seedObject, "seed");
    NetworkOptions options;
    options.Range = CheckedDistance(range, "range");
    const GenerateOptions generate{nodes, width, height, holes, seed};
    const std::optional<Scene> scene = SceneArgument(sceneObject, maskObject, width, height, options.Range, nodes);
    // A count of 0 is also the default, so holes=0 passes with a scene, and any other count is
    // refused rather than ignored.
    if (scene && holes != 0)
        throw py::value_error("holes: the scene places its own obstacles; leave holes out, or use scene=\"circles\"");
    std::shared_ptr<StudyNetwork> network;
    NetworkField field;
    // Ctrl-C stops the search of the links, the long part for millions of nodes.
    WorkStop stop;
    // The options hold just the address, so stop must live until RunHereInterruptibly returns.
    options.Stop = &stop;
    // The results are written to variables outside the lambda. The network is made before the
    // field because the field takes its node count and digest from the finished network.
    RunHereInterruptibly(stop, [&] {
        GeneratedStudy study = GenerateStudy(generate, options, scene);
        network = std::make_shared<StudyNetwork>(std::move(study.Network));
        field = {std::move(study.Field), network->Nodes(), network->PositionsDigest()};
    });
    return py::make_tuple(network, field);
}

py::array_t<bool> AlphaBoundary(const StudyNetwork& network, double radius)
{
    // The radius is checked before the GIL is released, so a bad one is refused at once.
    CheckedDistance(radius, "radius");
    std::vector<bool> flags;
    {
        // The inner block ends the release: the flags are computed into a C++ vector without the
        // GIL, and it is held again before BoolArray makes the NumPy array.
        py::gil_scoped_release release;
        flags = AlphaBoundaryFlags(network, radius);
    }
    return BoolArray(flags);
}

// Passes on the field's Truth and not its remembered node count or digest, so a field can be used
// with a network that was not generated in it.
py::array_t<bool> BorderBand(const NetworkField& field, const StudyNetwork& network)
{
    std::vector<bool> flags;
    {
        py::gil_scoped_release release;
        flags = BorderBandFlags(field.Truth, network);
    }
    return BoolArray(flags);
}

// The example's output is the text FieldRepr makes, "1 holes" included, so a change there must be
// repeated here.
constexpr const char* FieldDoc = R"doc(The field a network was generated in: its rectangle, holes and range.

Nodes lie at whole pixels of ``[0, width) x [0, height)`` outside every
hole; a hole ``(x, y, radius)`` holds the positions at most ``radius`` from
its centre. :func:`generate` returns one; one can also be made for a
network from elsewhere, for :func:`border_band`.

Parameters
----------
width, height : int
    The rectangle, in pixels.
range : float, optional
    The radio range the field's band is measured with, 18 by default.
holes : list of (int, int, int), optional
    ``(x, y, radius)`` of each hole.
seed : int, optional
    The generator's seed, for the record.

Examples
--------
>>> import tarvolen
>>> tarvolen.Field(width=100, height=50, holes=[(40, 20, 10)])
<Field 100x50, 1 holes, seed 0>
)doc";

// The defaults given in this text are set separately by the py::arg values in BindTruth; the two
// must be changed together.
constexpr const char* GenerateDoc = R"doc(Generates a network as ``tarvolen-cli generate`` does, and opens it.

The holes are drawn first, each of a random centre in the field and a
random radius of 20 to 60 pixels; then each node uniformly over the whole
pixels of the field, drawn again when it falls into a hole. The same
options give the same network on every machine.

Parameters
----------
nodes : int, optional
    How many nodes, 1500 by default.
width, height : int, optional
    The field, 400 x 400 pixels by default.
holes : int, optional
    How many holes, none by default.
seed : int, optional
    The generator's seed, 1 by default, from 0 to ``2**64 - 1``.
range : float, optional
    The radio range the network is opened with, 18 by default.
scene : str, os.PathLike or dict, optional
    Place the nodes in a scene: a built-in one by name (``"concave"``,
    ``"many-small"``, ``"corridors"``, ``"perturbed-grid"``,
    ``"clusters"``, ``"gradient"``, ``"range-dip"``; ``"circles"`` is the
    plain field), made at ``width`` x ``height``; a scene file's path; or
    the scene file's JSON object as a dict. A scene file's field is its own.
    A scene's range regions scale the range of the nodes inside them.
mask : str or os.PathLike, optional
    A floor plan: a PNG image whose black pixels are obstacles. Alone, it
    is a uniform scene of the image's size; with a scene file, it must be
    of the file's size.

Returns
-------
network : Network
field : Field

Raises
------
ValueError
    For options no network can be made from (negative counts, an empty
    field, holes leaving no room), a seed out of its range, a scene that
    is not one (naming its key) or an image that is not a floor plan.
OSError
    For a scene file or an image that cannot be read.

Notes
-----
The field remembers the network made in it (its node count and positions
digest, as a truth file does): :func:`score` refuses it for another one.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, holes=1, seed=3)
>>> net
<Network 400 nodes, average degree 9.48>
>>> field.holes
[(138, 128, 28)]
)doc";

// The rule on the radius in numbers: 2.5 gives 4 * 6.25 = 25, a whole number, while 4.25 gives
// 72.25 and does not fit the exact test.
constexpr const char* AlphaDoc = R"doc(The alpha-boundary: the nodes on the circle of an empty disk.

Node ``u`` is flagged when some disk of radius ``radius`` has ``u`` on its
circle and no node strictly inside it, decided exactly in integers from
the positions alone, as ``tarvolen-cli truth`` does. It is the truth T a
judgement's recall is measured against.

Parameters
----------
network : Network
radius : float, optional
    The disk's radius, 18 by default; ``4 * radius**2`` must be a whole
    number.

Returns
-------
numpy.ndarray of bool, shape (N,)
    One flag for every node.

Raises
------
ValueError
    For a radius the exact test cannot take.

Examples
--------
>>> import tarvolen
>>> net = tarvolen.Network([[0, 0], [10, 0], [5, 8], [5, 3]])
>>> tarvolen.alpha_boundary(net, radius=18)
array([ True,  True,  True, False])
)doc";

// In the example the range is the default 18: the node at (5, 50) is 5 from the left border and is
// flagged, while the one at (50, 50) is 50 from every side and is not. A node at exactly 18 is not
// closer than the range.
constexpr const char* BandDoc = R"doc(The border band: the nodes near the field's border or a hole.

Node ``u`` is flagged when it lies closer than the field's range to the
rectangle's border or to a hole's circle. With the alpha-boundary it makes
T+, the nodes a judgement may flag without a false alarm.

Parameters
----------
field : Field
network : Network

Returns
-------
numpy.ndarray of bool, shape (N,)
    One flag for every node.

Examples
--------
>>> import tarvolen
>>> net = tarvolen.Network([[5, 50], [50, 50]])
>>> tarvolen.border_band(tarvolen.Field(width=100, height=100), net)
array([ True, False])
)doc";

}  // namespace

// Field is registered before the functions that use it, so the signatures pybind11 writes into
// their help show its Python name. Its properties are read-only, so Python cannot alter a field
// after it is made.
void BindTruth(py::module_& module)
{
    py::class_<NetworkField>(module, "Field", FieldDoc)
        .def(py::init(&MakeField), py::kw_only(), py::arg("width") = py::none(), py::arg("height") = py::none(),
             py::arg("range") = OpenCommRange, py::arg("holes") = std::vector<Hole>{}, py::arg("seed") = py::int_(0),
             py::arg("scene") = py::none(), py::arg("mask") = py::none())
        .def_property_readonly(
            "width", [](const NetworkField& f) { return f.Truth.Width; }, "The field's width in pixels.")
        .def_property_readonly(
            "height", [](const NetworkField& f) { return f.Truth.Height; }, "The field's height in pixels.")
        .def_property_readonly(
            "range", [](const NetworkField& f) { return f.Truth.Range; }, "The range the band is measured with.")
        .def_property_readonly(
            "seed", [](const NetworkField& f) { return f.Truth.Seed; }, "The generator's seed.")
        .def_property_readonly(
            "holes", [](const NetworkField& f) { return HolesOf(f.Truth); }, "The holes, as ``(x, y, radius)`` tuples.")
        .def_property_readonly(
            "scene", [](const NetworkField& f) { return SceneDict(f.Truth.Geometry); },
            "The scene the field was made from, as the scene file's JSON object (a dict), or None for the plain "
            "field with its holes.")
        .def_property_readonly(
            "mask",
            [](const NetworkField& f) {
                // The scene is tested before its mask, and the path is read only when both exist.
                // Both results below are wrapped as py::object because the two branches of a
                // conditional need a common type.
                const bool masked = f.Truth.Geometry && f.Truth.Geometry->Mask;
                return masked ? py::object(py::str(f.Truth.Geometry->Mask->Path)) : py::object(py::none());
            },
            "The path of the floor plan whose black pixels are obstacles, or None.")
        .def("__repr__", [](const NetworkField& f) { return FieldRepr(f.Truth); });

    // The seed's default is a Python int because Generate takes the seed as an object and lets
    // SeedOf convert it.
    module.def("generate", &Generate, py::kw_only(), py::arg("nodes") = 1500, py::arg("width") = 400,
               py::arg("height") = 400, py::arg("holes") = 0, py::arg("seed") = py::int_(1), py::arg("range") = OpenCommRange,
               py::arg("scene") = py::none(), py::arg("mask") = py::none(), GenerateDoc);
    // The network may be passed by position, but the radius must be named.
    module.def("alpha_boundary", &AlphaBoundary, py::arg("network"), py::kw_only(), py::arg("radius") = OpenCommRange,
               AlphaDoc);
    module.def("border_band", &BorderBand, py::arg("field"), py::arg("network"), BandDoc);
}
