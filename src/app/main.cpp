#include "app/ErrorMessage.h"
#include "app/Interactions.h"
#include "app/QtOptions.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

enum class Start { Window, PrintProposedFile };

// Writes `text` to standard output. When it cannot be written, such as to a
// full disk, says why on standard error as `program` and returns false.
bool Print(const QString& text, const QString& program)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
            static_cast<std::size_t>(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", qPrintable(program),
                 error != 0 ? std::strerror(error) : "the write failed");
    return false;
}

// Reads the options before any window system is needed, so that --help and
// --version work without a display. Qt's own options are left for the
// QApplication that starts the window. Returns how to go on, or the exit
// status; `program` is the name messages give the program. Like any Qt
// application, the probe may take its own options out of argc and argv.
std::optional<Start> ReadArguments(int& argc, char* argv[], int& status, QString& program)
{
    const QCoreApplication probe(argc, argv);
    program = QCoreApplication::applicationName();
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVOLEN_VERSION));
    QCommandLineParser parser;
    // Qt's options are words after one dash: a mistyped one ("-platfrom") is
    // told as one unknown word, not as eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Opens a node file of sensor positions, draws and lists the nodes, finds their neighbours within the radio "
        "range and, on Run, marks the boundary nodes among the first 121."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption proposed(QStringLiteral("print-proposed-file"),
                                      QStringLiteral("Print the node file the Open dialog proposes, then quit."));
    parser.addOption(proposed);
    if (!parser.parse(WithoutQtOptions(QCoreApplication::arguments())) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.errorText().isEmpty() ? QStringLiteral("the window takes no file or other argument")
                                                           : parser.errorText();
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(error));
        status = 2;
        return std::nullopt;
    }
    // The parser registers --help-all with --help, but only Qt's process() would act on it.
    const bool helpAll = parser.isSet(QStringLiteral("help-all"));
    if (helpAll) {
        for (const QCommandLineOption& option : QtOptionsForHelp())
            parser.addOption(option);
    }
    if (parser.isSet(help) || helpAll || parser.isSet(version)) {
        const QString text = parser.isSet(help) || helpAll
                                 ? parser.helpText()
                                 : QStringLiteral("Tarvolen %1\n").arg(QCoreApplication::applicationVersion());
        status = Print(text, program) ? 0 : 1;
        return std::nullopt;
    }
    return parser.isSet(proposed) ? Start::PrintProposedFile : Start::Window;
}

// A write past the file size limit (ulimit -f) raises SIGXFSZ, whose default
// kills the program without a word; ignored, the write fails with EFBIG,
// which is told like any failed write.
void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

int main(int argc, char* argv[])
{
    FailWritesPastTheFileSizeLimit();
    int status = 0;
    QString program;
    const std::optional<Start> start = ReadArguments(argc, argv, status, program);
    if (!start)
        return status;
    // Takes Qt's options out of argv, the ones the parser was not shown.
    QApplication application(argc, argv);
    // The name only: a display name set explicitly would be appended to the
    // window title, which carries the caption the program builds.
    QApplication::setApplicationName(QStringLiteral("Tarvolen"));
    try {
        TForm1 form;
        if (*start == Start::PrintProposedFile)
            return Print(form.ProposedFile() + QLatin1Char('\n'), program) ? 0 : 1;
        form.show();
        QApplication::exec();
    } catch (...) {
        ShowErrorBox(QApplication::applicationName(), QString::fromStdString(ExceptionMessage(std::current_exception())));
        return 1;
    }
    return 0;
}
