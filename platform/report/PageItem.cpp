/*
 * Keeps the typed value behind a printed text as one double and a kind, fills the page count into
 * texts and moves items. setValue picks the kind and value turns the number back into a QVariant;
 * where no number fits, the printed text itself is the value. resolvedText and translated work on
 * copies, so a shared page stays as it was laid out.
 */
#include "platform/report/PageItem.h"

#include <QDate>
#include <QDateTime>

namespace report {

QVariant TextItem::value() const
{
    switch (m_valueKind) {
    case ValueKind::Null:
        return {};
    case ValueKind::Double:
        return m_number;
    case ValueKind::Integer:
        return qlonglong(m_number);
    case ValueKind::Date:
        return QDate::fromJulianDay(qint64(m_number));
    case ValueKind::DateTime:
        // Present dates are some 1.7e12 milliseconds, far below 2^53, so the double holds them
        // exactly; the result is in local time.
        return QDateTime::fromMSecsSinceEpoch(qint64(m_number));
    case ValueKind::Text:
        return text;
    }
    return {};
}

void TextItem::setValue(const QVariant &value)
{
    // Cleared first, so that a null value leaves nothing of the one set before.
    m_number = 0;
    m_valueKind = ValueKind::Null;
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        m_number = value.toDouble();
        m_valueKind = ValueKind::Double;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // Whole numbers beyond 2^53 would lose digits as a double: they stand as text.
        const qlonglong n = value.toLongLong();
        // 9007199254740992 (2^53) still goes in as a number; from 9007199254740993 on, value()
        // answers with the printed string.
        if (n > (1LL << 53) || n < -(1LL << 53)) {
            m_valueKind = ValueKind::Text;
        } else {
            m_number = double(n);
            m_valueKind = ValueKind::Integer;
        }
        break;
    }
    case QMetaType::QDate:
        m_number = double(value.toDate().toJulianDay());
        m_valueKind = ValueKind::Date;
        break;
    case QMetaType::QDateTime:
        m_number = double(value.toDateTime().toMSecsSinceEpoch());
        m_valueKind = ValueKind::DateTime;
        break;
    default:
        m_valueKind = ValueKind::Text;
        break;
    }
}

QString TextItem::resolvedText(int pageCount) const
{
    if (!hasPageCount())
        return text;
    QString t = text;
    t.replace(pageCountMark(), QString::number(pageCount));
    return t;
}

PageItem translated(const PageItem &item, const QPointF &offset)
{
    PageItem out = item;
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            // A line has end points and no rect. A drawing follows its rect, being recorded from
            // that corner; a kind added to the variant needs a rect or a branch here.
            if constexpr (std::is_same_v<T, LineItem>)
                i.line.translate(offset);
            else
                i.rect.translate(offset);
        },
        out);
    return out;
}

} // namespace report
