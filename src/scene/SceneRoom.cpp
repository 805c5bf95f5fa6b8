/*
 * Decides whether a node may stand at a position, either by walking the scene directly or through
 * the indexes that SceneRoom builds in its constructor. Both ways test the field, the outline, the
 * obstacles and then the mask, so a rule changed in one must change in the other.
 */
#include "scene/SceneRoom.h"

#include <variant>

namespace {

bool InObstacle(const Obstacle& obstacle, const NodePosition& position)
{
    return std::visit([&](const auto& shape) { return shape.Contains(position); }, obstacle);
}

}  // namespace

bool SceneAllows(const Scene& scene, const NodePosition& position)
{
    // The far edges are outside: a width of 400 allows x from 0 to 399.
    if (position.X < 0 || position.Y < 0 || position.X >= scene.Width || position.Y >= scene.Height)
        return false;
    if (!scene.Outline.empty() && !PolygonShape{scene.Outline}.Contains(position))
        return false;
    for (const Obstacle& obstacle : scene.Obstacles) {
        if (InObstacle(obstacle, position))
            return false;
    }
    return !(scene.Mask && scene.Mask->IsBlack(position));
}

SceneRoom::SceneRoom(const Scene& scene) : scene_(scene), outline_(scene.Outline), obstacles_(scene) {}

bool SceneRoom::Allows(const NodePosition& position) const
{
    if (position.X < 0 || position.Y < 0 || position.X >= scene_.Width || position.Y >= scene_.Height)
        return false;
    if (!scene_.Outline.empty() && !outline_.Contains(position))
        return false;
    if (obstacles_.AnyContains(position))
        return false;
    return !(scene_.Mask && scene_.Mask->IsBlack(position));
}
