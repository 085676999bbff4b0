/*
 * Places weeks and moved dates on the calendar. Both move functions go through moved(), and
 * weekOfDate() counts from the Monday weekStart() gives for week 0.
 */
#include "reports/PeriodDates.h"

#include <algorithm>

namespace period {

namespace {

QDate moved(const QDate &date, int year, int month, bool keepMonthEnd)
{
    const int last = lastDayOfMonth(year, month);
    const bool wasLast = date.day() == lastDayOfMonth(date.year(), date.month());
    // 30 April into May gives 31 May with keepMonthEnd and 30 May without.
    return QDate(year, month, keepMonthEnd && wasLast ? last : std::min(date.day(), last));
}

} // namespace

int weekdayOfNewYear(int year)
{
    // QDate counts 1 = Monday to 7 = Sunday.
    return QDate(year, 1, 1).dayOfWeek() % 7 + 1;
}

QDate weekStart(int year, int n)
{
    // 1 January 2002, a Tuesday, has w = 3, so week 0 starts 0 - 3 + 2 = -1 day away, on 31
    // December 2001.
    return QDate(year, 1, 1).addDays(7 * qint64(n) - weekdayOfNewYear(year) + 2);
}

int weekOfDate(const QDate &date)
{
    const qint64 days = weekStart(date.year(), 0).daysTo(date);
    // Floor division: the only date before week 0 is a Sunday 1 January (days = -1).
    return int(days >= 0 ? days / 7 : (days - 6) / 7);
}

int lastDayOfMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

QDate moveIntoYear(const QDate &date, int year, bool keepMonthEnd)
{
    return moved(date, year, date.month(), keepMonthEnd);
}

QDate moveIntoMonth(const QDate &date, int month, bool keepMonthEnd)
{
    return moved(date, date.year(), month, keepMonthEnd);
}

} // namespace period
