#pragma once
// The one boundary between an event handler and the application's error handler: a slot, an
// event handler or a step run through Guarded shows its error in the error window (a silent
// abort shows nothing) instead of letting it leave through Qt's event dispatch. The boundary
// itself lives at the bottom of the layers (platform/errors/ErrorBoundary.h), so that the
// controls and grids below the shell guard their handlers too; the program's application
// object makes the error window its reporter.

#include "app/shell/ShowError.h"
#include "platform/errors/ErrorBoundary.h"

// Whatever runs a boundary of the shell reports through ShowError: made so before main by
// every part of the program that includes this header.
inline const bool kShellErrorReporterInstalled = InstallShellErrorReporter();
