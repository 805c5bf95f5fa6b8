/*
 * Renders a picture to PNG bytes in memory, then hands the finished bytes to WriteOutputFile.
 * Recorded ellipses go through an ImageCanvas, any other picture through a callback painting on a
 * QImage; both end in Encoded. A stop or an encoding failure is thrown before the path is touched.
 */
#include "pictures/PngPicture.h"

#include "pictures/GuiApplicationScope.h"
#include "draw/ImageCanvas.h"
#include "output/AtomicFile.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>
#include <string_view>

namespace {

QByteArray Encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Into memory this fails only for want of it.
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the PNG picture");
    return bytes;
}

void Save(const std::string& path, const QByteArray& bytes, std::ostream& standardOutput)
{
    // The view carries its length, since PNG data holds zero bytes.
    WriteOutputFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), standardOutput);
}

}  // namespace

QByteArray PngBytes(const std::vector<RecordedEllipse>& ellipses, const NetworkLinks& links, const WorkStop* stop)
{
    ImageCanvas canvas;
    // Links go first, so that the ellipses cover them.
    canvas.Links(links, stop);
    canvas.Replay(ellipses, stop);
    return Encoded(canvas.Image());
}

QByteArray PngBytes(QSize size, const PaintPicture& paint)
{
    // Text needs the fonts of a GUI application.
    const GuiApplicationScope application;
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so whatever the callback leaves bare must be filled here.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    // Ends painting before the image is read for encoding.
    painter.end();
    return Encoded(image);
}

void WritePngPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses, std::ostream& standardOutput,
                     const NetworkLinks& links, const WorkStop* stop)
{
    Save(path, PngBytes(ellipses, links, stop), standardOutput);
}

void WritePngPicture(const std::string& path, QSize size, const PaintPicture& paint, std::ostream& standardOutput)
{
    Save(path, PngBytes(size, paint), standardOutput);
}
