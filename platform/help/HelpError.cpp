/*
 * Gives the base error its fixed heading and an empty second text, so that only the message
 * varies.
 */
#include "platform/help/HelpError.h"

namespace help {

HelpError::HelpError(const QString &message)
    : EAnyError(QStringLiteral("Ошибка справки:"), QString(), message)
{}

} // namespace help
