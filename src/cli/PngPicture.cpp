/*
 * Saves pictures as PNG files, either by replaying recorded ellipses on a canvas or by handing a
 * painter to the caller's function. Both ways end in Save, which turns a failed write into an
 * error naming the path.
 */
#include "cli/PngPicture.h"

#include "cli/CommandError.h"
#include "cli/GuiApplicationScope.h"
#include "draw/ImageCanvas.h"

#include <QImage>
#include <QString>

namespace {

void Save(const QImage& image, const std::string& path)
{
    if (!image.save(QString::fromStdString(path), "PNG"))
        throw CommandError(path, "cannot write the PNG picture");
}

}  // namespace

void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses)
{
    ImageCanvas canvas;
    canvas.Replay(ellipses);
    Save(canvas.Image(), path);
}

void WritePngPicture(const std::string& path, QSize size, const PaintPicture& paint)
{
    // Text needs the fonts of a GUI application.
    const GuiApplicationScope application;
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    // Painting must be over before the image is saved.
    painter.end();
    Save(image, path);
}
