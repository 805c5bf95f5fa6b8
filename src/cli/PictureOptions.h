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

// Which pictures a command saves, whether they fit the network and draw its links.
struct PictureOptions : PictureTargets {
    bool DrawLinks = false;

    bool ToStandardOutput() const { return IsStandardOutput(PngPath) || IsStandardOutput(SvgPath); }
    void AddOutputs(std::vector<NamedFile>& outputs) const;

    // Throws OptionConflict for --draw-links without a picture to draw the links in.
    void CheckDrawLinks() const;
};

// Declares --png, --svg, --fit and --draw-links; `what` says what the
// picture shows, `links` which links --draw-links draws. Returns --draw-links.
CLI::Option* AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what,
                               const std::string& links);
