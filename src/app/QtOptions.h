#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

// The options that Qt itself reads from the command line of every widget
// program (-platform, -style, -qwindowgeometry, ...). Qt takes them when the
// QApplication is made, which the window's own options must not wait for:
// --help and --version work without a display.

// `arguments` without Qt's options and their values, for the program's own
// parser. Qt's rules hold: one dash or two, the value in the next argument,
// or after "=" where Qt allows it (-style=fusion).
QStringList WithoutQtOptions(const QStringList& arguments);

// Qt's options with their values and descriptions, as --help-all lists them.
QList<QCommandLineOption> QtOptionsForHelp();
