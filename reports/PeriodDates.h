#pragma once
// Calendar arithmetic of the period control: the shop's week numbering (weeks run Monday to
// Sunday, week 0 is the week of 1 January unless that is a Sunday), month ends, and moving a
// date into another year or month.

#include <QDate>

namespace period {

// The weekday of 1 January of the year, counted 1 = Sunday to 7 = Saturday.
int weekdayOfNewYear(int year);
// The Monday of week n of the year: 1 January + 7n - w + 2 days (w as above). n may lie
// outside 0 to 52; the result is then the Monday that many weeks away.
QDate weekStart(int year, int n);
// The number of the week of the date's own year that holds the date. A Sunday 1 January lies
// before week 0 and gives -1.
int weekOfDate(const QDate &date);

int lastDayOfMonth(int year, int month);
// The same month and day in another year, or the same year and day in another month (1 to
// 12). A day the target month lacks becomes its last day. With keepMonthEnd the last day of
// a month stays the last day (28 February 2003 into 2004 is 29 February), so that whole
// months, quarters and half-years stay whole.
QDate moveIntoYear(const QDate &date, int year, bool keepMonthEnd);
QDate moveIntoMonth(const QDate &date, int month, bool keepMonthEnd);

} // namespace period
