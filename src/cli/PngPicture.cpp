#include "cli/PngPicture.h"

#include "cli/CommandError.h"
#include "draw/ImageCanvas.h"

#include <QString>

void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses)
{
    ImageCanvas canvas;
    for (const RecordedEllipse& ellipse : ellipses) {
        canvas.SetPenColour(ellipse.Pen);
        canvas.SetBrushStyle(ellipse.Brush);
        canvas.Ellipse(ellipse.X1, ellipse.Y1, ellipse.X2, ellipse.Y2);
    }
    if (!canvas.Image().save(QString::fromStdString(path), "PNG"))
        throw CommandError(path, "cannot write the PNG picture");
}
