#pragma once

#include "model/NodePosition.h"
#include "scene/ObstacleGrid.h"
#include "scene/OutlineRows.h"
#include "scene/Scene.h"

// Where a scene lets a node be: a pixel of the field, inside the outline or
// on it, outside every obstacle and off its edge, and not a black pixel of
// the mask. Built once for a scene and asked for every node placed in it:
// the obstacles and the outline's edges are indexed, so that an answer looks
// at the few near the position. The scene must outlive the room.
class SceneRoom {
public:
    explicit SceneRoom(const Scene& scene);

    bool Allows(const NodePosition& position) const;

private:
    const Scene& scene_;
    OutlineRows outline_;
    ObstacleGrid obstacles_;
};

// The same answer by a look at every obstacle: what SceneRoom must agree with.
bool SceneAllows(const Scene& scene, const NodePosition& position);
