#pragma once

#include "draw/ImageCanvas.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>

// Image1: shows the 500 x 500 drawing of the network. The drawing calls paint
// into the canvas at once and note the pixels they may have changed;
// ShowPainted asks for a repaint of those pixels only, so that the thousands
// of ellipses of a large file cost one small repaint per frame rather than a
// repaint of the whole picture per ellipse.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);

    void SetPenColour(PenColour colour) { canvas_.SetPenColour(colour); }
    void SetBrushStyle(BrushStyle style) { canvas_.SetBrushStyle(style); }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Asks for a repaint of what the drawing calls changed since the last call.
    void ShowPainted();

    const QImage& Image() const { return canvas_.Image(); }
    // The part of the picture drawn on but not yet asked to be repainted.
    QRect Unshown() const { return unshown_; }

signals:
    // A mouse button released over the picture.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageCanvas canvas_;
    QRect unshown_;
};
