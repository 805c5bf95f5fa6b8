#include "app/ErrorMessage.h"
#include "app/Interactions.h"
#include "app/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The name only: a display name set explicitly would be appended to the
    // window title, which carries the caption the program builds.
    QApplication::setApplicationName(QStringLiteral("Tarvolen"));
    try {
        TForm1 form;
        form.show();
        QApplication::exec();
    } catch (...) {
        ShowErrorBox(QApplication::applicationName(), QString::fromStdString(ExceptionMessage(std::current_exception())));
    }
    return 0;
}
