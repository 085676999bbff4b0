#pragma once
// The one boundary between an event handler and the application's error handler: a slot, an
// event handler or a step run through Guarded shows its error in the error window (a silent
// abort shows nothing) instead of letting it leave through Qt's event dispatch.

#include "app/shell/ShowError.h"

#include <utility>

// Runs the step; an error it raises goes to the error handler.
template<class F> void Guarded(F &&step)
{
    try {
        std::forward<F>(step)();
    } catch (...) {
        HandleException();
    }
}

// The slot that runs the step through Guarded, for connect().
template<class F> auto GuardedSlot(F step)
{
    return [step = std::move(step)]() mutable { Guarded(step); };
}
