/*
 * Writes a picture as an SVG file by letting a callback paint on Qt's SVG generator. The ellipse
 * form only wraps its painting in such a callback and calls the general form. That one renders
 * into memory, rewrites the size in the root tag and then writes the file, so a stop thrown while
 * painting leaves the path untouched.
 */
#include "pictures/SvgPicture.h"

#include "pictures/GuiApplicationScope.h"
#include "draw/EllipsePainter.h"
#include "draw/ImageCanvas.h"
#include "model/StopPoll.h"
#include "output/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <string_view>

namespace {

constexpr int Side = ImageCanvas::Side;

void PaintEllipses(QPainter& painter, const std::vector<RecordedEllipse>& ellipses, const NetworkLinks& links,
                   const WorkStop* stop)
{
    const QSize canvas(Side, Side);
    // The background is an ordinary rectangle and must come first; links and then ellipses are
    // laid over it.
    painter.fillRect(QRect(QPoint(0, 0), canvas), Qt::white);
    PaintLinks(painter, links, DrawingCentre, QRectF(QPointF(0, 0), QSizeF(canvas)), stop);
    StopPoll poll(stop);
    for (std::size_t k = 0; k < ellipses.size(); ++k) {
        poll.Check(static_cast<std::int64_t>(k));
        const RecordedEllipse& ellipse = ellipses[k];
        PaintEllipse(painter, canvas, ellipse.Pen, ellipse.Brush, ellipse.X1, ellipse.Y1, ellipse.X2, ellipse.Y2);
    }
}

QByteArray RenderSvg(QSize size, const PaintPicture& paint)
{
    // Outlives the generator and the painter, which may hold bitmaps.
    const GuiApplicationScope application;
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle("Tarvolen network");
    QPainter painter(&generator);
    paint(painter);
    // The generator writes out its document when painting ends, so the buffer is read only after
    // this.
    painter.end();
    return buffer.data();
}

// The generator gives the size in millimetres at its resolution; in plain
// user units the picture has its pixel size in every viewer, 500 by 500 like
// the window's for the drawing.
QByteArray WithPixelSize(QByteArray svg, QSize size)
{
    const qsizetype start = svg.indexOf("<svg");
    const qsizetype end = start < 0 ? -1 : svg.indexOf('>', start);
    // Without a complete opening tag the text is returned unchanged.
    if (end < 0)
        return svg;
    // The slice stops just before the '>', so the widths and heights of shapes further on are out
    // of reach of the replacements.
    QString tag = QString::fromUtf8(svg.mid(start, end - start));
    // The lookbehind asks for a space before the name, so an attribute such as stroke-width would
    // not match. For a picture 500 wide the result is width="500", with no unit.
    tag.replace(QRegularExpression(R"((?<=\s)width="[^"]*")"), QStringLiteral("width=\"%1\"").arg(size.width()));
    tag.replace(QRegularExpression(R"((?<=\s)height="[^"]*")"), QStringLiteral("height=\"%1\"").arg(size.height()));
    return svg.replace(start, end - start, tag.toUtf8());
}

}  // namespace

void WriteSvgPicture(const std::string& path, const std::vector<RecordedEllipse>& ellipses, std::ostream& standardOutput,
                     const NetworkLinks& links, const WorkStop* stop)
{
    WriteSvgPicture(
        path, QSize(Side, Side), [&](QPainter& painter) { PaintEllipses(painter, ellipses, links, stop); },
        standardOutput);
}

void WriteSvgPicture(const std::string& path, QSize size, const PaintPicture& paint, std::ostream& standardOutput)
{
    const QByteArray svg = WithPixelSize(RenderSvg(size, paint), size);
    WriteOutputFile(path, std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())), standardOutput);
}
