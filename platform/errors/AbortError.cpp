/*
 * Abort throws an AbortError, whose text is a fixed literal.
 */
#include "platform/errors/AbortError.h"

const char *AbortError::what() const noexcept
{
    return "Operation aborted";
}

void Abort()
{
    throw AbortError();
}
