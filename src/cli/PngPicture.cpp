#include "cli/PngPicture.h"

#include "cli/CommandError.h"
#include "draw/ImageCanvas.h"

#include <QString>

void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses)
{
    ImageCanvas canvas;
    canvas.Replay(ellipses);
    if (!canvas.Image().save(QString::fromStdString(path), "PNG"))
        throw CommandError(path, "cannot write the PNG picture");
}
