/*
 * Declares the picture options of a command and answers for them afterwards. The callbacks store
 * into the caller's PictureOptions, so it must stay in place until the command line is parsed;
 * CheckDrawLinks and AddOutputs are of use only after that.
 */
#include "cli/PictureOptions.h"

#include "cli/OptionConflict.h"
#include "pictures/SvgPicture.h"

CLI::Option* AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what,
                               const std::string& links)
{
    AddPathOption(command, "--png", options.PngPath,
                  "Save " + what + " as a PNG picture of the window's 500x500 drawing area unless --fit; - for standard output");
    AddPathOption(command, "--svg", options.SvgPath,
                  "Save " + what + " as an SVG picture of the window's 500x500 drawing area unless --fit; - for standard output");
    // The help text takes its margin and side limit from the constants, so it follows them when
    // they change.
    command.add_flag("--fit", options.Fit,
                     "Size the pictures to the whole network, with a margin of " + std::to_string(FittedMargin) +
                         " pixels, scaled down to " + std::to_string(FittedSideLimit) +
                         " pixels on the longer side when larger, instead of the window's 500x500 from the origin");
    return command.add_flag("--draw-links", options.DrawLinks,
                            "Draw each link of the network (" + links +
                                ") in the pictures as a thin light grey line under the nodes; it needs --png or --svg");
}

void PictureOptions::CheckDrawLinks() const
{
    // Refused rather than ignored: without a picture the flag would have no effect, and the user
    // would not learn of it.
    if (DrawLinks && !Wanted())
        throw OptionConflict("--draw-links: the links are drawn only in the pictures; add --png or --svg, or leave "
                             "--draw-links out");
}

void PictureOptions::AddOutputs(std::vector<NamedFile>& outputs) const
{
    AddNamedFile(outputs, "--png", PngPath);
    AddNamedFile(outputs, "--svg", SvgPath);
}
