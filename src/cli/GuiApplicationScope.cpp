/*
 * Gives a block of code a QGuiApplication when the process has none, and takes it down again at
 * the end. While that application lives, Qt's debug, info and warning messages are dropped and
 * graver ones go on to the handler installed before.
 */
#include "cli/GuiApplicationScope.h"

#include <QtGlobal>

namespace {

// A message handler is a plain function: the handler to pass on to lives here.
QtMessageHandler ForwardTo = nullptr;

void DropNotesAndWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (ForwardTo != nullptr)
        ForwardTo(type, context, message);
}

}  // namespace

GuiApplicationScope::GuiApplicationScope()
{
    if (QGuiApplication::instance() != nullptr)
        return;
    previousHandler_ = qInstallMessageHandler(DropNotesAndWarnings);
    ForwardTo = previousHandler_;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

GuiApplicationScope::~GuiApplicationScope()
{
    if (!application_)
        return;
    // The application goes first, so that what it says while closing still meets the filter.
    application_.reset();
    qInstallMessageHandler(previousHandler_);
    ForwardTo = nullptr;
}
