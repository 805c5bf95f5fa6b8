#pragma once

#include "draw/LinkLines.h"
#include "model/RecordedEllipse.h"

#include <QByteArray>
#include <QPainter>
#include <QSize>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Draws a picture of the given size on a painter.
using PaintPicture = std::function<void(QPainter&)>;

// The ellipses painted in order on a fresh 500 x 500 white canvas, the one
// the window shows as its drawing, as the bytes of a PNG file; the links,
// when given, under them. Throws WorkStopped once `stop` is requested (from
// another thread) while it paints them.
QByteArray PngBytes(const std::vector<RecordedEllipse>& ellipses, const NetworkLinks& links = {},
                    const WorkStop* stop = nullptr);

// Any picture of the command as the bytes of a PNG file of `size` pixels.
QByteArray PngBytes(QSize size, const PaintPicture& paint);

// Saves the picture at `path`, whole or not at all, or on `standardOutput`
// for "-". Throws OutputError naming the path when it cannot be written.
void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses, std::ostream& standardOutput,
                     const NetworkLinks& links = {}, const WorkStop* stop = nullptr);
void WritePngPicture(const std::string& path, QSize size, const PaintPicture& paint, std::ostream& standardOutput);
