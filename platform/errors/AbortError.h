#pragma once
// The silent abort: an operation that has already told the user what went wrong (or that
// the user cancelled) throws this to unwind; the error handler never shows it.

#include <exception>

class AbortError : public std::exception
{
public:
    const char *what() const noexcept override;
};

// Throws AbortError.
[[noreturn]] void Abort();
