/*
 * Converts between a kind of calendar period and a pair of start and end dates. SetPeriod takes a
 * date, shifts it by a number of periods, works out which half, quarter, month or week it falls in
 * and hands that number to BuildPeriod, which sets both bounds. Classify goes the other way and
 * names the kind from the stored bounds alone.
 */
#include "reports/TrPeriod.h"

#include "reports/PeriodDates.h"

namespace {

bool isWeek(const QDate &start, const QDate &end)
{
    // The day count rejects longer Monday to Sunday spans, such as two whole weeks (13 days
    // apart).
    return start.dayOfWeek() == Qt::Monday && end.dayOfWeek() == Qt::Sunday &&
           start.daysTo(end) == 6;
}

// The year and month `months` months away from the given ones.
void moveMonths(int &year, int &month, int months)
{
    // Months are counted from zero on one scale, so year borders need no special case: February
    // 2024 moved by -3 gives 24286, which is November 2023.
    const int total = year * 12 + (month - 1) + months;
    // Integer division truncates towards zero, so a negative total is lowered by 11 first to round
    // down and keep the month within 1 to 12.
    year = total >= 0 ? total / 12 : (total - 11) / 12;
    month = total - year * 12 + 1;
}

} // namespace

PeriodKind TrPeriod::Classify() const
{
    if (!isSet())
        return PeriodKind::Arbitrary;
    const int y = m_start.year(), m = m_start.month(), d = m_start.day();
    const int y2 = m_end.year(), m2 = m_end.month(), d2 = m_end.day();
    if (y != y2)
        return PeriodKind::Arbitrary;
    // Must precede the first-of-month branch, which would report a single day such as 1 March as
    // Arbitrary.
    if (d == d2 && m == m2)
        return PeriodKind::Day;
    if (d == 1) {
        const int last2 = period::lastDayOfMonth(y2, m2);
        if (m == 1 && m2 == 12 && d2 == 31)
            return PeriodKind::Year;
        if ((m == 1 && m2 == 6 && d2 == 30) || (m == 7 && m2 == 12 && d2 == 31))
            return PeriodKind::HalfYear;
        if (m % 3 == 1 && m2 == m + 2 && m2 % 3 == 0 && d2 == last2)
            return PeriodKind::Quarter;
        if (m2 == m && d2 == last2)
            return PeriodKind::Month;
        return PeriodKind::Arbitrary;
    }
    return isWeek(m_start, m_end) ? PeriodKind::Week : PeriodKind::Arbitrary;
}

void TrPeriod::BuildPeriod(int number, int year, PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::Year:
        m_start = QDate(year, 1, 1);
        m_end = QDate(year, 12, 31);
        break;
    case PeriodKind::HalfYear:
        // Halves count from 1: number 2 gives months 7 to 12.
        m_start = QDate(year, 6 * number - 5, 1);
        m_end = QDate(year, 6 * number, period::lastDayOfMonth(year, 6 * number));
        break;
    case PeriodKind::Quarter:
        m_start = QDate(year, 3 * number - 2, 1);
        m_end = QDate(year, 3 * number, period::lastDayOfMonth(year, 3 * number));
        break;
    case PeriodKind::Month:
        m_start = QDate(year, number, 1);
        m_end = QDate(year, number, period::lastDayOfMonth(year, number));
        break;
    case PeriodKind::Week:
        m_start = period::weekStart(year, number);
        m_end = m_start.addDays(6);
        break;
    case PeriodKind::Day:
        // Number and year are ignored here; the start must already be set, as SetPeriod does.
        m_end = m_start;
        break;
    case PeriodKind::Arbitrary:
        break;
    }
}

void TrPeriod::SetPeriod(PeriodKind kind, int shift, const QDate &date)
{
    m_start = date;
    if (!date.isValid())
        return;
    int year = date.year();
    int month = date.month();
    QDate moved = date;
    if (shift != 0) {
        switch (kind) {
        case PeriodKind::Year:
            year += shift;
            break;
        case PeriodKind::HalfYear:
            moveMonths(year, month, 6 * shift);
            break;
        case PeriodKind::Quarter:
            moveMonths(year, month, 3 * shift);
            break;
        case PeriodKind::Month:
            moveMonths(year, month, shift);
            break;
        case PeriodKind::Week:
            // Widened before multiplying so that a large shift cannot overflow int.
            moved = date.addDays(7 * qint64(shift));
            year = moved.year();
            break;
        case PeriodKind::Day:
        case PeriodKind::Arbitrary:
            m_start = date.addDays(shift);
            m_end = m_start;
            return;
        }
    }
    int number = 0;
    switch (kind) {
    case PeriodKind::HalfYear:
        // Months 1 to 6 divide to 0 and 7 to 12 to 1, giving half 1 or 2.
        number = month / 7 + 1;
        break;
    case PeriodKind::Quarter:
        number = (month - 1) / 3 + 1;
        break;
    case PeriodKind::Month:
        number = month;
        break;
    case PeriodKind::Week:
        number = period::weekOfDate(moved);
        break;
    default:
        break;
    }
    BuildPeriod(number, year, kind);
}
