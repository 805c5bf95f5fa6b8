#pragma once

#include "pictures/PngPicture.h"
#include "draw/LinkLines.h"
#include "model/RecordedEllipse.h"

#include <QSize>

#include <iosfwd>

#include <string>
#include <vector>

// The same picture as the PNG one, as a 500 x 500 SVG file (viewBox
// 0 0 500 500): a white background, the links when given, then every
// ellipse in order; "-" is `standardOutput`. Throws OutputError naming the
// path when the file cannot be written, and leaves an old file whole;
// WorkStopped, writing nothing, once `stop` is requested (from another thread).
void WriteSvgPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses, std::ostream& standardOutput,
                     const NetworkLinks& links = {}, const WorkStop* stop = nullptr);

// Any picture of the command as an SVG file of `size` pixels (and viewBox).
void WriteSvgPicture(const std::string& path, QSize size, const PaintPicture& paint, std::ostream& standardOutput);
