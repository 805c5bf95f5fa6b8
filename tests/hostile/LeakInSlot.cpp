// Leaks on purpose, from a slot that Qt's event loop calls: the way a leak in
// a window handler would look. The sanitizer run must report it with
// tests/lsan.supp in force; a suppression by a Qt or GLib library would
// silence it, since their frames sit below every handler.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

void* volatile kept = nullptr;

void LeakFromAHandler()
{
    kept = std::malloc(4242);
    kept = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { LeakFromAHandler(); });
    QTimer::singleShot(0, &button, [&] {
        button.click();
        application.quit();
    });
    return application.exec();
}
