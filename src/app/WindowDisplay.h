#pragma once

#include "app/FramePacer.h"
#include "model/NetworkDisplay.h"

#include <QPlainTextEdit>
#include <QWidget>

class CanvasView;
class NodeListModel;

// The window as the network operations see it: the drawing goes to Image1,
// the rows to ListView1's model, the lines to Memo1, the caption is the
// window title, and the pump is the application's event loop run once.
// It refers to parts the window owns and lives no longer than they do.
//
// Every pump runs the event loop once. The rows and the drawn pixels reach
// the screen at the pumps where a frame is due (FramePacer) and at
// ShowAll: a repaint per frame, not per node.
class WindowDisplay : public NetworkDisplay {
public:
    WindowDisplay(QWidget& window, CanvasView& image, NodeListModel& list, QPlainTextEdit& memo, FramePacer pacer = FramePacer());

    void SetPenColour(PenColour colour) override;
    void SetBrushStyle(BrushStyle style) override;
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override;

    void AddListRow(const std::string& caption, const std::string& x, const std::string& y) override;
    void AddMemoLine(const std::string& line) override;

    void AppendToCaption(const std::string& text) override;
    std::string DecimalSeparator() const override;

    void ProcessMessages() override;

    // Brings the list and the drawing up to date with every call made so far.
    void ShowAll();

private:
    QWidget& window_;
    CanvasView& image_;
    NodeListModel& list_;
    QPlainTextEdit& memo_;
    FramePacer pacer_;
};
