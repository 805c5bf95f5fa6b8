#pragma once

#include "model/RecordedEllipse.h"

#include <string>
#include <vector>

// Paints the ellipses in order on a fresh 500 x 500 white canvas, the one
// the window shows as its drawing, and saves it as a PNG file. Throws
// CommandError naming the path when the file cannot be written.
void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses);
