/*
 * Answers the window's two waits for the user with real modal dialogs; a cancelled or empty choice
 * comes back as nothing.
 */
#include "app/Interactions.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

std::optional<QString> ChooseWithDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.front();
}

void ShowErrorBox(const QString& title, const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), title, message);
}
