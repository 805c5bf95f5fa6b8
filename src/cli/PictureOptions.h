#pragma once

#include "cli/PathOption.h"
#include "cli/PngPicture.h"
#include "draw/PictureFrame.h"

#include <CLI/CLI.hpp>

#include <QSize>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Which pictures a command saves, and whether they fit the network.
struct PictureOptions {
    std::optional<std::string> PngPath;  // absent: no PNG picture; "-": standard output
    std::optional<std::string> SvgPath;
    bool Fit = false;

    bool Wanted() const { return PngPath || SvgPath; }
    bool ToStandardOutput() const { return IsStandardOutput(PngPath) || IsStandardOutput(SvgPath); }
    void AddOutputs(std::vector<NamedFile>& outputs) const;
};

// Declares --png, --svg and --fit; `what` says what the picture shows.
void AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what);

// Writes each picture asked for, of `size` pixels; "-" is `standardOutput`.
void WritePictures(const PictureOptions& options, QSize size, const PaintPicture& paint, std::ostream& standardOutput);
