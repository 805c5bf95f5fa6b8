/*
 * Creates a Qt application for the scope's lifetime if none exists, and filters Qt's messages
 * while it lives. The empty application_ pointer records that another application was found, and
 * the destructor then touches nothing. The handler is installed before the application and
 * restored after it, so messages from its start and its end are filtered too.
 */
#include "pictures/GuiApplicationScope.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

// A message handler is a plain function: the handler to pass on to lives here.
QtMessageHandler ForwardTo = nullptr;

void DropNotesAndWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    // With no earlier handler, the remaining messages are dropped here.
    if (ForwardTo != nullptr)
        ForwardTo(type, context, message);
}

}  // namespace

GuiApplicationScope::GuiApplicationScope(bool widgets)
{
    if (QGuiApplication::instance() != nullptr) {
        if (widgets && qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            throw std::runtime_error("a chart needs a QApplication, and another kind of application is running");
        return;
    }
    previousHandler_ = qInstallMessageHandler(DropNotesAndWarnings);
    ForwardTo = previousHandler_;
    // The variable stays set for the process after the scope ends.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication derives from QGuiApplication, so one pointer holds either.
    if (widgets)
        application_ = std::make_unique<QApplication>(argc_, argv_);
    else
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

GuiApplicationScope::~GuiApplicationScope()
{
    if (!application_)
        return;
    // Must come first, while the filter and the handler it forwards to are still in place.
    application_.reset();
    qInstallMessageHandler(previousHandler_);
    ForwardTo = nullptr;
}
