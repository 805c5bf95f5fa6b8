#include "app/ErrorMessage.h"
#include "app/Interactions.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

namespace {

// --help, --version and --print-proposed-file; true when the window should open.
bool ReadArguments(const QApplication& application, QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Opens a node file of sensor positions, draws and lists the nodes, finds their neighbours within the radio "
        "range and, on Run, marks the boundary nodes among the first 121."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption proposed(QStringLiteral("print-proposed-file"),
                                      QStringLiteral("Print the node file the Open dialog proposes, then quit."));
    parser.addOption(proposed);
    parser.process(application);
    return !parser.isSet(proposed);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The name only: a display name set explicitly would be appended to the
    // window title, which carries the caption the program builds.
    QApplication::setApplicationName(QStringLiteral("Tarvolen"));
    QApplication::setApplicationVersion(QStringLiteral(TARVOLEN_VERSION));
    QCommandLineParser parser;
    const bool openWindow = ReadArguments(application, parser);
    try {
        TForm1 form;
        if (!openWindow) {
            QTextStream(stdout) << form.ProposedFile() << '\n';
            return 0;
        }
        form.show();
        QApplication::exec();
    } catch (...) {
        ShowErrorBox(QApplication::applicationName(), QString::fromStdString(ExceptionMessage(std::current_exception())));
    }
    return 0;
}
