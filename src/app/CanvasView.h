#pragma once

#include "draw/ImageCanvas.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

// Image1: shows the 500 x 500 drawing of the network. The drawing calls paint
// into the canvas at once and only ask for a repaint, so that the thousands
// of ellipses of a large file cost one repaint per pass of the message pump.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);

    void SetPenColour(PenColour colour) { canvas_.SetPenColour(colour); }
    void SetBrushStyle(BrushStyle style) { canvas_.SetBrushStyle(style); }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

    const QImage& Image() const { return canvas_.Image(); }

signals:
    // A mouse button released over the picture.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageCanvas canvas_;
};
