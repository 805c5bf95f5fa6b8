#include "cli/PictureOptions.h"

#include "cli/SvgPicture.h"

void AddPictureOptions(CLI::App& command, PictureOptions& options, const std::string& what)
{
    command.add_option("--png", options.PngPath, "Save " + what + " as a PNG picture of the window's 500x500 drawing area unless --fit")->type_name("PATH");
    command.add_option("--svg", options.SvgPath, "Save " + what + " as an SVG picture of the window's 500x500 drawing area unless --fit")->type_name("PATH");
    command.add_flag("--fit", options.Fit,
                     "Size the pictures to the whole network, with a margin of " + std::to_string(FittedMargin) +
                         " pixels, scaled down to " + std::to_string(FittedSideLimit) +
                         " pixels on the longer side when larger, instead of the window's 500x500 from the origin");
}

void WritePictures(const PictureOptions& options, QSize size, const PaintPicture& paint)
{
    if (!options.PngPath.empty())
        WritePngPicture(options.PngPath, size, paint);
    if (!options.SvgPath.empty())
        WriteSvgPicture(options.SvgPath, size, paint);
}
