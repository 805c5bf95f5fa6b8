#pragma once

#include "model/RecordedEllipse.h"

#include <QPainter>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

// Draws a picture of the given size on a painter.
using PaintPicture = std::function<void(QPainter&)>;

// Paints the ellipses in order on a fresh 500 x 500 white canvas, the one
// the window shows as its drawing, and saves it as a PNG file. Throws
// CommandError naming the path when the file cannot be written.
void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses);

// Any picture of the command as a PNG file of `size` pixels.
void WritePngPicture(const std::string& path, QSize size, const PaintPicture& paint);
