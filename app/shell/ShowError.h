#pragma once
// The entry points to the application's error handler for code that catches an error it
// cannot deal with itself, and for components that report errors through a hook.

#include <exception>
#include <functional>

// Hands the error to the installed TErrorHandler; without one a plain message box shows the
// error's text. A silent abort (AbortError) shows nothing.
void ShowError(std::exception_ptr error);
// Inside a catch block: ShowError(std::current_exception()).
void HandleException();
// A reporter for hooks such as TrDBConnect::setErrorReporter; it finds the installed handler
// when it is called.
std::function<void(std::exception_ptr)> ApplicationErrorReporter();
// Makes ShowError the reporter of every error boundary (platform/errors/ErrorBoundary.h);
// returns true.
bool InstallShellErrorReporter();
