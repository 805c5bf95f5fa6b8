/*
 * Passes what the network operations draw and write on to the window's parts, turning UTF-8 text
 * into Qt strings. Memo lines and the caption are set at once, while list rows are only queued.
 * ProcessMessages, called between steps of the work, asks the pacer whether to show the queued
 * rows and the drawing; ShowAll does so regardless of the pacer.
 */
#include "app/WindowDisplay.h"

#include "app/CanvasView.h"
#include "app/NodeListModel.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

WindowDisplay::WindowDisplay(QWidget& window, CanvasView& image, NodeListModel& list, QPlainTextEdit& memo, FramePacer pacer)
    : window_(window), image_(image), list_(list), memo_(memo), pacer_(std::move(pacer))
{
}

void WindowDisplay::SetPenColour(PenColour colour) { image_.SetPenColour(colour); }

void WindowDisplay::SetBrushStyle(BrushStyle style) { image_.SetBrushStyle(style); }

void WindowDisplay::Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) { image_.Ellipse(x1, y1, x2, y2); }

void WindowDisplay::AddListRow(const std::string& caption, const std::string& x, const std::string& y)
{
    list_.QueueRow(FromUtf8(caption), FromUtf8(x), FromUtf8(y));
}

void WindowDisplay::AddMemoLine(const std::string& line) { memo_.appendPlainText(FromUtf8(line)); }


void WindowDisplay::AppendToCaption(const std::string& text) { window_.setWindowTitle(window_.windowTitle() + FromUtf8(text)); }

std::string WindowDisplay::DecimalSeparator() const { return QLocale::system().decimalPoint().toStdString(); }

void WindowDisplay::ProcessMessages()
{
    // Between frames events are still handled, so the window keeps responding, but queued rows
    // stay back.
    if (!pacer_.Due()) {
        QCoreApplication::processEvents();
        return;
    }
    // The order matters: the update comes first so that the event loop can paint it, and FrameDone
    // last so that the time spent on painting counts towards the gap to the next frame.
    ShowAll();
    QCoreApplication::processEvents();
    pacer_.FrameDone();
}

void WindowDisplay::ShowAll()
{
    list_.PublishQueued();
    image_.ShowPainted();
}
