#pragma once

#include "draw/PictureFrame.h"
#include "scene/SceneMask.h"

#include <QColor>
#include <QImage>

// A mask's black pixels as an image of the frame's picture pixels, to be
// drawn at the picture's origin: `colour` where a black pixel's centre falls,
// transparent elsewhere. A frame scaled down keeps every black pixel, so a
// wall one pixel thick still shows where sampling would skip it. A null image
// when no black pixel lies in the frame.
QImage MaskLayer(const SceneMask& mask, const PictureFrame& frame, const QColor& colour);
