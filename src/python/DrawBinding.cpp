/*
 * Binds the drawing functions of the Python module: one writes a PNG or SVG file, the other
 * returns PNG bytes. Each checks its arguments and makes sure of the GUI application first, while
 * it may still raise Python errors, and then paints inside RunHereInterruptibly with a WorkStop
 * that Ctrl-C can request. A score selects the scored picture, with borders if asked for;
 * otherwise the plain drawing is made, with the judgement's marks if there is one.
 */
#include "python/DrawBinding.h"

#include "pictures/GuiApplicationScope.h"
#include "pictures/NetworkPictures.h"
#include "python/InterruptibleWork.h"
#include "python/JudgementBinding.h"
#include "python/ScoreBinding.h"
#include "study/NetworkDrawing.h"
#include "study/NetworkTruth.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

enum class PictureKind { Png, Svg };

PictureKind KindOf(const std::string& path)
{
    // The extension is what follows the last dot, in lower case: "run.v2.PNG" gives "png". A name
    // without a dot gives an empty extension and is refused below.
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char may hold for bytes outside
    // ASCII, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PictureKind::Png;
    if (extension == "svg")
        return PictureKind::Svg;
    throw py::value_error("draw: " + path + ": the picture's name must end in .png or .svg");
}

// Qt paints only inside a GUI application; one is made on the offscreen
// platform for the module's life, unless the program already has its own.
void EnsureGuiApplication()
{
    static std::unique_ptr<GuiApplicationScope> scope;
    // Later calls return here, so the exit function is registered only once.
    if (scope)
        return;
    scope = std::make_unique<GuiApplicationScope>();
    // Let go of Qt before the interpreter goes, not among the static destructors after it.
    py::module_::import("atexit").attr("register")(py::cpp_function([] { scope.reset(); }));
}

PictureTargets TargetOf(const std::string& path, bool fit)
{
    // Just one of the two paths is set, so one call makes one format. KindOf throws for any other
    // extension, before anything is painted.
    PictureTargets targets;
    (KindOf(path) == PictureKind::Png ? targets.PngPath : targets.SvgPath) = path;
    targets.Fit = fit;
    return targets;
}

using Links = std::vector<std::pair<int, int>>;

// The verdicts (worked out before, with the GIL) and one enclosing ring a
// border enclosed, over the nearest borders the verdicts were found over.
BorderPicture BorderPictureOf(const NetworkScore& score, const ScoredBorders& borders)
{
    const StudyNetwork& network = *score.Network;
    const std::vector<BorderVerdict>& verdicts = borders.Score.Borders;
    // The borders are copied out in the order of the verdicts, so that ring k and verdict k speak
    // of the same border.
    std::vector<FieldBorder> fieldBorders;
    fieldBorders.reserve(verdicts.size());
    for (const BorderVerdict& verdict : verdicts)
        fieldBorders.push_back(verdict.Border);
    return {verdicts, EnclosingRings(network.State(), network.Positions(), score.Scored.Judged, fieldBorders,
                                     borders.Nearest)};
}

void WriteScored(const PictureTargets& targets, const NetworkScore& score, Links links, const ScoredBorders* borders)
{
    const StudyNetwork& network = *score.Network;
    // The score's own alpha flags are used when it has them; otherwise they are worked out from
    // its radius.
    const std::vector<bool> alpha = score.Alpha ? *score.Alpha : AlphaBoundaryFlags(network, score.AlphaRadius);
    // A score without a field has no holes and no geometry to show.
    std::vector<CircularHole> holes = score.Field ? score.Field->Holes : std::vector<CircularHole>{};
    std::optional<Scene> geometry = score.Field ? score.Field->Geometry : std::nullopt;
    const std::optional<BorderPicture> picture =
        borders ? std::optional(BorderPictureOf(score, *borders)) : std::nullopt;
    // Stands in for the standard output that the path "-" selects. KindOf refuses that name for
    // want of an extension, so the picture itself goes to its file.
    std::ostringstream unused;
    WriteScoredPictures(targets, {network.Positions().begin(), network.Positions().end()}, score.Scored.Judged, alpha,
                        std::move(holes), unused, score.Detector, std::move(links), std::move(geometry), picture);
}

// Returns null when no borders are asked for, which WriteScored takes as none to draw. Asking for
// them without a score, or with a score that has no field, is a ValueError.
std::shared_ptr<const ScoredBorders> BordersToDraw(NetworkScore* score, bool borders)
{
    if (!borders)
        return nullptr;
    if (score == nullptr)
        throw py::value_error("draw: borders are drawn on the scored picture: give the score");
    std::shared_ptr<const ScoredBorders> result = BordersOf(*score);
    if (!result)
        throw py::value_error("draw: borders need a score with a field (score(..., field=...))");
    return result;
}

// The judgement and score are the caller's, None being null.
void Draw(const std::shared_ptr<StudyNetwork>& network, const py::object& pathObject, const NetworkJudgement* judgement,
          NetworkScore* score, bool fit, bool drawLinks, bool borders)
{
    // os.fsencode takes str, bytes and path objects alike and gives the bytes of the file system's
    // encoding, so names that are not valid text survive too.
    const std::string path = py::module_::import("os").attr("fsencode")(pathObject).cast<std::string>();
    PictureTargets targets = TargetOf(path, fit);
    // Networks are compared by identity: a second network built from the same positions counts as
    // another one.
    if (judgement != nullptr && judgement->Network != network)
        throw py::value_error("draw: the judgement is of another network");
    if (score != nullptr && score->Network != network)
        throw py::value_error("draw: the score is of another network");
    // Fetched before the painting starts, so that its errors come first; the shared pointer keeps
    // the verdicts alive until the painting is done.
    const std::shared_ptr<const ScoredBorders> verdicts = BordersToDraw(score, borders);
    EnsureGuiApplication();
    // Ctrl-C stops the painting of millions of nodes or links, and nothing is written.
    WorkStop stop;
    targets.Stop = &stop;
    RunHereInterruptibly(stop, [&] {
        std::ostringstream unused;
        // The edges are asked for only when they are to be drawn; an empty list draws none.
        Links links = drawLinks ? network->Edges() : Links{};
        // The score wins when both are given: the judgement is still checked above, but its marks
        // are not drawn.
        if (score != nullptr)
            WriteScored(targets, *score, std::move(links), verdicts.get());
        else
            WriteDrawingPictures(targets, NetworkDrawing(*network, judgement ? &judgement->Result : nullptr), unused,
                                 {network->Positions(), links});
    });
}

// The picture draw writes into a PNG file, as the file's bytes: what a
// notebook shows of a network or a judgement.
py::bytes PngOf(const std::shared_ptr<StudyNetwork>& network, const NetworkJudgement* judgement)
{
    if (judgement != nullptr && judgement->Network != network)
        throw py::value_error("draw: the judgement is of another network");
    PictureTargets targets;
    // The name "-" sends the picture to the stream passed below, here a string in memory, so no
    // file is made.
    targets.PngPath = "-";
    // Matches the default of draw, so that both show the same picture.
    targets.Fit = true;
    EnsureGuiApplication();
    std::ostringstream png;
    WorkStop stop;
    targets.Stop = &stop;
    RunHereInterruptibly(stop, [&] {
        WriteDrawingPictures(targets, NetworkDrawing(*network, judgement ? &judgement->Result : nullptr), png,
                             {network->Positions(), {}});
    });
    // Built after the work has ended, since it creates a Python object. The string's length is
    // kept, zero bytes included.
    return py::bytes(png.str());
}

constexpr const char* DrawDoc = R"doc(Draws a network into a PNG or SVG file, as the command's pictures.

Without a score it is the window's drawing: every node a white disc, and
with a judgement each boundary node ringed in red, as ``detect --png``
draws it. With a score it is the scored picture of ``detect --score
--png``: the judged nodes coloured by outcome, the others grey, the
alpha-boundary outlined, the field's holes (when the score had a field)
and a legend.

Parameters
----------
network : Network
path : str or os.PathLike
    Ends in ``.png`` or ``.svg``, which chooses the format. The file is
    written whole or not at all.
judgement : Judgement, optional
    Marks its boundary nodes.
score : Score, optional
    Draws the scored picture instead.
fit : bool, optional
    Fit the picture around the nodes (True by default) rather than show
    the window's 500 x 500 square.
draw_links : bool, optional
    Draw each link of the network (its link model's, or the edges it was
    given) as a thin light grey line under the nodes, as ``--draw-links``
    does; False by default.
borders : bool, optional
    On the scored picture, draw one shortest enclosing ring (a closed line
    through its nodes) for each border the flagged nodes enclose, and mark
    each obstacle's reference point (``Score.borders``) as enclosed, found,
    missed or unseen, with their legend entries, as ``detect --score
    --borders`` does; False by default. Needs a score with a field.

Raises
------
ValueError
    For another extension, a judgement or score of another network, or
    ``borders`` without a score that has a field.
OSError
    When the file cannot be written: its ``filename`` is the path, its
    ``strerror`` the command's reason, and its class that of the system's
    error (``FileNotFoundError`` for a missing folder, ...).

Examples
--------
>>> import pathlib, tempfile
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> folder = pathlib.Path(tempfile.mkdtemp())
>>> tarvolen.draw(net, folder / "run.png", judgement=net.judge())
>>> tarvolen.draw(net, folder / "score.svg", score=tarvolen.score(net.judge(), field=field))
>>> tarvolen.draw(net, folder / "links.png", draw_links=True)
>>> tarvolen.draw(net, folder / "borders.png", score=tarvolen.score(net.judge(), field=field), borders=True)
>>> sorted(p.name for p in folder.iterdir())
['borders.png', 'links.png', 'run.png', 'score.svg']
)doc";

}  // namespace

void BindDraw(py::module_& module)
{
    // Everything after the path must be given by keyword. The null defaults appear as None in
    // Python and reach Draw as null pointers.
    module.def("draw", &Draw, py::arg("network"), py::arg("path"), py::kw_only(), py::arg("judgement") = nullptr,
               py::arg("score") = nullptr, py::arg("fit") = true, py::arg("draw_links") = false,
               py::arg("borders") = false, DrawDoc);
    module.def("_png_bytes", &PngOf, py::arg("network"), py::arg("judgement") = nullptr,
               "The network's picture as draw makes it, the bytes of a PNG file; see Network._repr_png_.");
}
