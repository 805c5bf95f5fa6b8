#pragma once

#include "cli/PngPicture.h"
#include "draw/PictureFrame.h"

#include <CLI/CLI.hpp>

#include <QSize>

#include <string>

// Which pictures a command saves, and whether they fit the network.
struct PictureOptions {
    std::string PngPath;  // empty: no PNG picture
    std::string SvgPath;  // empty: no SVG picture
    bool Fit = false;

    bool Wanted() const { return !PngPath.empty() || !SvgPath.empty(); }
};

// Declares --png, --svg and --fit; `what` says what the picture shows.
void AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what);

// Writes each picture asked for, of `size` pixels.
void WritePictures(const PictureOptions& options, QSize size, const PaintPicture& paint);
