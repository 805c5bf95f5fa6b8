/*
 * Turns network nodes and their verdicts into a ScoredScene, the plain data a picture is drawn
 * from. TruthScene lays down nodes, outline flags and holes; ScoredSceneOf builds on it and
 * replaces the styles by outcome. AddBorders then appends rings and marks to a scene that already
 * exists, so it comes last.
 */
#include "pictures/PictureScenes.h"

namespace {

// A value outside the five cases falls through to Unjudged, the style of a node without a verdict.
NodeStyle StyleOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found:
        return NodeStyle::Found;
    case Outcome::Accepted:
        return NodeStyle::Accepted;
    case Outcome::FalseAlarm:
        return NodeStyle::FalseAlarm;
    case Outcome::Missed:
        return NodeStyle::Missed;
    case Outcome::Interior:
        return NodeStyle::Interior;
    }
    return NodeStyle::Unjudged;
}

BorderMarkStyle MarkOf(const BorderVerdict& verdict)
{
    // The order decides: an enclosed border is marked Enclosed even when IsFound also holds.
    if (verdict.Enclosed)
        return BorderMarkStyle::Enclosed;
    if (verdict.IsFound())
        return BorderMarkStyle::Found;
    return verdict.Seen() ? BorderMarkStyle::Missed : BorderMarkStyle::Unseen;
}

}  // namespace

ScoredScene TruthScene(std::vector<NodePosition> nodes, const std::vector<bool>& alphaBoundary,
                       std::vector<CircularHole> holes)
{
    ScoredScene scene;
    // Count the nodes before the move below, which leaves the vector without its contents.
    scene.Styles.assign(nodes.size(), NodeStyle::Plain);
    scene.Nodes = std::move(nodes);
    scene.Outlined = alphaBoundary;
    scene.Holes = std::move(holes);
    return scene;
}

ScoredScene ScoredSceneOf(std::vector<NodePosition> nodes, std::span<const JudgedNode> judged,
                          const std::vector<bool>& alphaBoundary, std::vector<CircularHole> holes)
{
    ScoredScene scene = TruthScene(std::move(nodes), alphaBoundary, std::move(holes));
    // The size comes from scene.Nodes because nodes has been moved from.
    scene.Styles.assign(scene.Nodes.size(), NodeStyle::Unjudged);
    // Each Id is used as an index unchecked, so it must lie in 0 to Nodes.size() - 1. If an Id
    // occurs twice, the later verdict wins.
    for (const JudgedNode& node : judged)
        scene.Styles[static_cast<std::size_t>(node.Id)] = StyleOf(OutcomeOf(node));
    return scene;
}

void AddBorders(ScoredScene& scene, const BorderPicture& borders)
{
    // Empty rings are dropped, so a position in scene.Rings is no border number: rings 0 and 2
    // with an empty 1 between them become entries 0 and 1.
    for (const std::vector<int>& ring : borders.Rings)
        if (!ring.empty())
            scene.Rings.push_back(ring);
    for (const BorderVerdict& verdict : borders.Verdicts)
        if (verdict.Border.Kind != BorderKind::Edge)
            scene.BorderMarks.push_back({verdict.Border.Reference, MarkOf(verdict)});
}
