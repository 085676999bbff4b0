/*
 * Makes ShowError the reporter of the error boundaries and wraps Qt's event dispatch, so that an
 * exception leaving a handler is counted, logged and shown, and the event is returned as not
 * handled.
 */
#include "app/shell/TrApplication.h"

#include "app/shell/ShowError.h"
#include "platform/errors/ErrorBoundary.h"

#include <atomic>

namespace {

// Atomic because Qt calls notify() in the thread of the receiver, which need not be the main one.
std::atomic<int> g_escaped{0};

} // namespace

TrApplication::TrApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    SetErrorBoundaryReporter(&ShowError);
}

bool TrApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++g_escaped;
        qWarning("An error escaped an event handler of %s (event %d).",
                 receiver ? receiver->metaObject()->className() : "nothing",
                 event ? int(event->type()) : 0);
        ShowError(std::current_exception());
        return false;
    }
}

int TrApplication::escapedErrors()
{
    return g_escaped;
}
