/*
 * Keeps one reporter for the process and routes caught errors to it, or to the log when none is
 * set.
 */
#include "platform/errors/ErrorBoundary.h"

#include "platform/errors/AbortError.h"

#include <QString>
#include <QtGlobal>

namespace {

ErrorReporter &reporter()
{
    static ErrorReporter r;
    return r;
}

} // namespace

void SetErrorBoundaryReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

void ReportBoundaryError(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        if (reporter()) {
            reporter()(error);
            return;
        }
        // Rethrown so that the handlers below can tell the types apart; they also catch whatever
        // the reporter itself throws.
        std::rethrow_exception(error);
    } catch (const AbortError &) {
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
    } catch (...) {
        qCritical("An unknown error was raised in an event handler.");
    }
}
