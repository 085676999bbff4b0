/*
 * Passes the base a fixed heading, then details before message, the reverse of its own parameter
 * order.
 */
#include "platform/report/ReportError.h"

namespace report {

ReportError::ReportError(Kind kind, const QString &message, const QString &details)
    : EAnyError(QStringLiteral("Ошибка отчета:"), details, message), m_kind(kind)
{}

} // namespace report
