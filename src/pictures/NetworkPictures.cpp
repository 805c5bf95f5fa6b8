/*
 * Turns recorded ellipses or node scenes into PNG and SVG pictures. The scored and truth writers
 * each choose a frame, build a ScoredScene and hand both to WriteScene, which sizes the picture
 * and calls WritePictures. Fitted ellipses reach WritePictures directly, while unfitted ones go to
 * the format writers' own ellipse overloads.
 */
#include "pictures/NetworkPictures.h"

#include "draw/PictureFrame.h"
#include "draw/ScoredPicture.h"
#include "pictures/PictureScenes.h"
#include "pictures/SvgPicture.h"

// The same callback serves both formats, so it must be repeatable. PNG goes first: if it throws,
// SVG is not attempted.
void WritePictures(const PictureTargets& targets, QSize size, const PaintPicture& paint, std::ostream& standardOutput)
{
    if (targets.PngPath)
        WritePngPicture(*targets.PngPath, size, paint, standardOutput);
    if (targets.SvgPath)
        WriteSvgPicture(*targets.SvgPath, size, paint, standardOutput);
}

void WriteDrawingPictures(const PictureTargets& targets, const std::vector<RecordedEllipse>& ellipses,
                          std::ostream& standardOutput, const NetworkLinks& links)
{
    // One frame gives both the pixel size and the painting, so the two agree.
    if (targets.Fit) {
        const PictureFrame frame = FrameAround(ellipses);
        WritePictures(
            targets, frame.PixelSize(),
            [&](QPainter& painter) { PaintInFrame(painter, frame, ellipses, links, targets.Stop); }, standardOutput);
        return;
    }
    // The window's own drawing, exactly as it shows it.
    if (targets.PngPath)
        WritePngPicture(*targets.PngPath, ellipses, standardOutput, links, targets.Stop);
    if (targets.SvgPath)
        WriteSvgPicture(*targets.SvgPath, ellipses, standardOutput, links, targets.Stop);
}

namespace {

// The size depends on the scene as well as the frame, so callers must finish the links, geometry
// and borders before calling.
void WriteScene(const PictureTargets& targets, const PictureFrame& frame, const ScoredScene& scene, std::ostream& standardOutput)
{
    WritePictures(
        targets, ScoredPictureSize(frame, scene),
        [&](QPainter& painter) { PaintScoredPicture(painter, frame, scene, targets.Stop); }, standardOutput);
}

}  // namespace

void WriteScoredPictures(const PictureTargets& targets, std::vector<NodePosition> nodes, std::span<const JudgedNode> judged,
                         const std::vector<bool>& alphaBoundary, std::vector<CircularHole> holes,
                         std::ostream& standardOutput, std::string detector, std::vector<std::pair<int, int>> links,
                         std::optional<Scene> geometry, const std::optional<BorderPicture>& borders)
{
    // The frame must be taken before the scene is built, because FrameAround reads the nodes that
    // the next line moves away.
    const PictureFrame frame = targets.Fit ? FrameAround(nodes) : WindowFrame();
    ScoredScene scene = ScoredSceneOf(std::move(nodes), judged, alphaBoundary, std::move(holes));
    scene.Detector = std::move(detector);
    scene.Links = std::move(links);
    scene.Geometry = std::move(geometry);
    if (borders)
        AddBorders(scene, *borders);
    WriteScene(targets, frame, scene, standardOutput);
}

void WriteTruthPictures(const PictureTargets& targets, std::vector<NodePosition> nodes,
                        const std::vector<bool>& alphaBoundary, std::ostream& standardOutput,
                        std::vector<std::pair<int, int>> links, std::optional<Scene> geometry)
{
    // Here too the frame comes first, while `nodes` still holds its positions.
    const PictureFrame frame = targets.Fit ? FrameAround(nodes) : WindowFrame();
    ScoredScene scene = TruthScene(std::move(nodes), alphaBoundary, {});
    scene.Links = std::move(links);
    scene.Geometry = std::move(geometry);
    WriteScene(targets, frame, scene, standardOutput);
}
