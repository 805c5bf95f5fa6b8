#pragma once

#include "draw/PictureFrame.h"
#include "model/CircularHole.h"
#include "scene/Scene.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <vector>

// How a scored or truth picture draws the field its network lies in, under
// the links and the nodes: the round holes and, for a scene, what lies
// outside its outline, the mask's black pixels, the obstacles, the regions of
// another range (dashed, unfilled) and the outline itself. In picture pixels,
// whatever the frame's scale.

// The fill of every obstacle, round or not.
QColor ObstacleFill();
// The mask's black pixels: darker than an obstacle, so a one-pixel wall shows.
QColor MaskColour();
// Where a scene's outline leaves no room for a node.
QColor OutsideFill();
QPen OutlinePen();
QPen RangeRegionPen();

void PaintHoles(QPainter& painter, const PictureFrame& frame, const std::vector<CircularHole>& holes);

// The scene, and each of `holes` that is not already one of its obstacles.
void PaintSceneField(QPainter& painter, const PictureFrame& frame, const Scene& scene,
                     const std::vector<CircularHole>& holes);
