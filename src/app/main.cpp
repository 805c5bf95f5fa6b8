#include "app/ErrorMessage.h"
#include "app/Interactions.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

enum class Start { Window, PrintProposedFile };

// Writes `text` to standard output: false when it cannot be written, such as to a full disk.
bool Print(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// Reads the options before any window system is needed, so that --help and
// --version work without a display. Returns how to go on, or the exit status.
std::optional<Start> ReadArguments(int argc, char* argv[], int& status)
{
    const QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVOLEN_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens a node file of sensor positions, draws and lists the nodes, finds their neighbours within the radio "
        "range and, on Run, marks the boundary nodes among the first 121."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption proposed(QStringLiteral("print-proposed-file"),
                                      QStringLiteral("Print the node file the Open dialog proposes, then quit."));
    parser.addOption(proposed);
    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty() ? QStringLiteral("the window takes no file or other argument")
                                                           : parser.errorText();
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(error));
        status = 2;
        return std::nullopt;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        const QString text = parser.isSet(help) ? parser.helpText()
                                                : QStringLiteral("Tarvolen %1\n").arg(QCoreApplication::applicationVersion());
        status = Print(text) ? 0 : 1;
        return std::nullopt;
    }
    return parser.isSet(proposed) ? Start::PrintProposedFile : Start::Window;
}

}  // namespace

int main(int argc, char* argv[])
{
    int status = 0;
    const std::optional<Start> start = ReadArguments(argc, argv, status);
    if (!start)
        return status;
    QApplication application(argc, argv);
    // The name only: a display name set explicitly would be appended to the
    // window title, which carries the caption the program builds.
    QApplication::setApplicationName(QStringLiteral("Tarvolen"));
    try {
        TForm1 form;
        if (*start == Start::PrintProposedFile)
            return Print(form.ProposedFile() + QLatin1Char('\n')) ? 0 : 1;
        form.show();
        QApplication::exec();
    } catch (...) {
        ShowErrorBox(QApplication::applicationName(), QString::fromStdString(ExceptionMessage(std::current_exception())));
        return 1;
    }
    return 0;
}
