#pragma once
// The boundary between an event handler and Qt's event dispatch: a step run through Guarded
// hands an error it raises to the program's error reporter (the error window) and a silent
// abort to nobody, so that no exception leaves a slot, an event handler or a timer through Qt.
// The shell sets the reporter when its error handler is installed; without one the error is
// written to the log of the process.

#include <exception>
#include <functional>
#include <utility>

using ErrorReporter = std::function<void(std::exception_ptr)>;

// The reporter of every boundary; none: the error text goes to qCritical.
void SetErrorBoundaryReporter(ErrorReporter reporter);
// Hands the current exception (inside a catch block) to the reporter.
void ReportBoundaryError(std::exception_ptr error) noexcept;

// Runs the step; an error it raises goes to the reporter.
template<class F> void Guarded(F &&step) noexcept
{
    try {
        std::forward<F>(step)();
    } catch (...) {
        ReportBoundaryError(std::current_exception());
    }
}

// The slot that runs the step through Guarded, for connect().
template<class F> auto GuardedSlot(F step)
{
    return [step = std::move(step)]() mutable { Guarded(step); };
}
