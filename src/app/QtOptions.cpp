#include "app/QtOptions.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace {

struct QtOption {
    const char* Name;
    const char* ValueName;  // nullptr for a switch
    // Also given as -name=value; Qt accepts that form only for these.
    bool EqualsForm;
    const char* Description;
};

// The options of QCoreApplication, QGuiApplication (with the X11 ones of its
// xcb platform) and QApplication. The first ten in Qt's own words, as its
// --help-all gives them.
constexpr QtOption QtOptions[] = {
    {"qmljsdebugger", "value", true,
     "Activates the QML/JS debugger with a specified port. The value must be of format port:1234[,block]. \"block\" "
     "makes the application wait for a connection."},
    {"platform", "platformName[:options]", false,
     "QPA plugin. See QGuiApplication documentation for available options for each plugin."},
    {"platformpluginpath", "path", false, "Path to the platform plugins."},
    {"platformtheme", "theme", false, "Platform theme."},
    {"plugin", "plugin", false, "Additional plugins to load, can be specified multiple times."},
    {"qwindowgeometry", "geometry", false, "Window geometry for the main window, using the X11-syntax, like 100x100+50+50."},
    {"qwindowicon", "icon", false, "Default window icon."},
    {"qwindowtitle", "title", false, "Title of the first window."},
    {"reverse", nullptr, false, "Sets the application's layout direction to Qt::RightToLeft (debugging helper)."},
    {"session", "session", false, "Restores the application from an earlier session."},
    {"style", "style", true, "Widget style, such as Fusion (also -style=STYLE)."},
    {"stylesheet", "file", true, "Style sheet for the widgets, read from the file (also -stylesheet=FILE)."},
    {"widgetcount", nullptr, false,
     "Tells at the end how many widgets were left undestroyed and how many existed at most at the same time."},
    {"display", "display", false, "X11: display name, overrides $DISPLAY."},
    {"name", "name", false, "X11: instance name according to ICCCM 4.1.2.5."},
    {"geometry", "geometry", false, "X11: the same as --qwindowgeometry."},
    {"icon", "icon", false, "X11: the same as --qwindowicon."},
    {"title", "title", false, "X11: the same as --qwindowtitle."},
    {"visual", "id", false, "X11: ID of the X11 visual to use."},
    {"nograb", nullptr, false, "X11: no mouse grabbing (useful in debuggers)."},
    {"dograb", nullptr, false, "X11: mouse grabbing even when running in a debugger."},
};

const QtOption* Named(QStringView name)
{
    const auto* found = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                     [&](const QtOption& option) { return name == QLatin1String(option.Name); });
    return found == std::end(QtOptions) ? nullptr : found;
}

// How many arguments from `argument` on belong to Qt: 0 for one of the program's own.
int QtArgumentCount(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return 0;
    const QStringView word = QStringView(argument).mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    if (const QtOption* option = Named(word))
        return option->ValueName ? 2 : 1;
    const qsizetype equals = word.indexOf(QLatin1Char('='));
    if (equals > 0) {
        const QtOption* option = Named(word.left(equals));
        if (option && option->EqualsForm)
            return 1;
    }
    return 0;
}

}  // namespace

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    // The first argument is the program.
    for (qsizetype i = 0; i < arguments.size();) {
        const int count = i == 0 ? 0 : QtArgumentCount(arguments[i]);
        if (count == 0)
            kept.append(arguments[i]);
        // A value option at the very end has no value to take: Qt ignores it, and so does the parser.
        i += std::max(count, 1);
    }
    return kept;
}

QList<QCommandLineOption> QtOptionsForHelp()
{
    QList<QCommandLineOption> options;
    for (const QtOption& option : QtOptions)
        options.append(QCommandLineOption(QString::fromLatin1(option.Name), QString::fromLatin1(option.Description),
                                          option.ValueName ? QString::fromLatin1(option.ValueName) : QString()));
    return options;
}
