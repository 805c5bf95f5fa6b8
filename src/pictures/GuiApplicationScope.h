#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <memory>

// Makes sure a QGuiApplication exists while it lives. The SVG engine turns
// hatch brushes into bitmaps, which Qt only makes inside a GUI application;
// the command must still run without a display, so the "offscreen" platform
// is chosen unless QT_QPA_PLATFORM already names one. An application that
// already exists is left alone. A chart is a graphics widget and needs a
// QApplication: ask for `widgets`.
//
// Qt's notes and warnings about that session (a missing runtime folder and
// the like) say nothing about the picture, so they are kept off the
// command's standard error meanwhile; critical messages still go through.
class GuiApplicationScope {
public:
    // Throws std::runtime_error when widgets are asked for and a plain
    // QGuiApplication already exists.
    explicit GuiApplicationScope(bool widgets = false);
    GuiApplicationScope(const GuiApplicationScope&) = delete;
    GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;
    ~GuiApplicationScope();

private:
    QtMessageHandler previousHandler_ = nullptr;
    // QGuiApplication keeps references to argc and argv for its whole life.
    int argc_ = 1;
    char programName_[13] = "tarvolen-cli";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};
