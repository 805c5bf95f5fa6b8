#pragma once

#include "cli/PngPicture.h"
#include "model/RecordedEllipse.h"

#include <QSize>

#include <string>
#include <vector>

// The same picture as the PNG one, as a 500 x 500 SVG file (viewBox
// 0 0 500 500): a white background, then every ellipse in order. Throws
// CommandError naming the path when the file cannot be written.
void WriteSvgPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses);

// Any picture of the command as an SVG file of `size` pixels (and viewBox).
void WriteSvgPicture(const std::string& path, QSize size, const PaintPicture& paint);
