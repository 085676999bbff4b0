/*
 * Composes the Russian message of a filter error and keeps it beside the parts it was made from.
 */
#include "platform/dataset/filter/FilterError.h"

namespace ds {

namespace {

QString composeMessage(const QString &filterText, int position, const QString &detail)
{
    if (position > 0) {
        return QStringLiteral("Ошибка в выражении фильтра «%1» в позиции %2: %3.")
            .arg(filterText)
            .arg(position)
            .arg(detail);
    }
    // A position of 0 or below points at no character, so the message leaves it out.
    return QStringLiteral("Ошибка в выражении фильтра «%1»: %2.").arg(filterText, detail);
}

} // namespace

// The base class is initialised before the members, so it composes its own UTF-8 copy of the
// message.
FilterError::FilterError(const QString &filterText, int position, const QString &detail)
    : std::runtime_error(composeMessage(filterText, position, detail).toStdString()),
      m_filterText(filterText), m_position(position), m_detail(detail),
      m_message(composeMessage(filterText, position, detail))
{}

} // namespace ds
