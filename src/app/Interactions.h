#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;

// The two places where the window waits for the user, as functions so that
// tests can answer them without a modal loop.

// Shows the prepared open-file dialog and gives the chosen file, or nothing
// when the user cancels.
using FileChooser = std::function<std::optional<QString>(QFileDialog& dialog)>;

// Tells the user about an error that ended a button handler.
using ErrorDisplay = std::function<void(const QString& title, const QString& message)>;

// The dialog run modally; the first selected file.
std::optional<QString> ChooseWithDialog(QFileDialog& dialog);

// A critical message box over the active window.
void ShowErrorBox(const QString& title, const QString& message);
