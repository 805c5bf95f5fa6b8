#pragma once

#include "cli/PathOption.h"
#include "pictures/NetworkPictures.h"
#include "draw/PictureFrame.h"

#include <CLI/CLI.hpp>

#include <QSize>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Which pictures a command saves, and whether they fit the network.
struct PictureOptions : PictureTargets {
    bool ToStandardOutput() const { return IsStandardOutput(PngPath) || IsStandardOutput(SvgPath); }
    void AddOutputs(std::vector<NamedFile>& outputs) const;
};

// Declares --png, --svg and --fit; `what` says what the picture shows.
void AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what);
