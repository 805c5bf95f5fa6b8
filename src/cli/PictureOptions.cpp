#include "cli/PictureOptions.h"

#include "pictures/SvgPicture.h"

void AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what)
{
    AddPathOption(command, "--png", options.PngPath,
                  "Save " + what + " as a PNG picture of the window's 500x500 drawing area unless --fit; - for standard output");
    AddPathOption(command, "--svg", options.SvgPath,
                  "Save " + what + " as an SVG picture of the window's 500x500 drawing area unless --fit; - for standard output");
    command.add_flag("--fit", options.Fit,
                     "Size the pictures to the whole network, with a margin of " + std::to_string(FittedMargin) +
                         " pixels, scaled down to " + std::to_string(FittedSideLimit) +
                         " pixels on the longer side when larger, instead of the window's 500x500 from the origin");
}

void PictureOptions::AddOutputs(std::vector<NamedFile>& outputs) const
{
    AddNamedFile(outputs, "--png", PngPath);
    AddNamedFile(outputs, "--svg", SvgPath);
}
