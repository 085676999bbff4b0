#pragma once
// The error of the help system: a help file the program has no pages for.

#include "platform/errors/EAnyError.h"

namespace help {

class HelpError : public EAnyError
{
public:
    explicit HelpError(const QString &message);
};

} // namespace help
